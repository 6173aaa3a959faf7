// The List and Entry suites' tables. Their operations belong to the list side
// of the toolkit; until it fills them every position stays empty.
#include "toolkit/WxSuites.h"

ADMListSuite1 wxADMListSuite1 = {};
ADMEntrySuite2 wxADMEntrySuite2 = {};

void WxADMList1AcquireProc() {}
void WxADMEntry2AcquireProc() {}
