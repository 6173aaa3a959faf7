// The undo suite: a command rolls the document back to where it began.
#include "HostImpl.h"

#include <AIUndo.h>

namespace arthost {
namespace {

SPErr undoChanges() {
    HOST_OR_FAIL();
    if (!h->doc) return kNoDocumentErr;
    // Outside a menu command there is no transaction: nothing to take back.
    if (h->undoSnapshot) h->doc->restore(*h->undoSnapshot);
    return kNoErr;
}

const AIUndoSuite kUndo = {undoChanges};

}  // namespace

void registerUndoSuite(Host::Impl& h) { offerSuite(h, kAIUndoSuite, kAIUndoSuiteVersion, &kUndo); }

}  // namespace arthost
