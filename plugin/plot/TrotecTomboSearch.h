// The guided mark search of the Trotec laser: the operator brings the head
// onto three marks in turn, the laser moves it most of the way between them.
#pragma once

#include <AIPath.h>

#include <cstdint>

// The three head positions (document points) after the operator confirmed
// each mark. Errors of the port and the queries are returned; a cancel in
// the progress window returns kQVUserCanceledErr.
int32_t TrotecProcessManualTomboSerch(AIRealPoint* first, AIRealPoint* second, AIRealPoint* third);
