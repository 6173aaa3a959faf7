// The questions a coating job asks the user and the coating unit before it
// starts: ink, atomization pressure and flow rate. Not here: the HQS
// exchanges themselves (HqsCommand) or the job (PlotJob).
#pragma once

#include <cstdint>

// *run becomes true when the job may start; false after an empty tank (its
// alert shown) or a declined question, with 0 returned. A failed query of the
// condition or the unit is returned as the job's code.
int32_t AskCoatingQuestions(bool* run);
