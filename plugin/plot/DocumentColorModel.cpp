// The document's colour model switched for one command and put back.
#include "plot/DocumentColorModel.h"

#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/HostSuites.h"

#include <AIDocument.h>

DocumentColorModelSwitch::DocumentColorModelSwitch(int16_t model) {
    if (!sAIDocument || !sAIDocument->GetDocumentColorModel || !sAIDocument->SetDocumentColorModel)
        QVException(kSPSuiteNotFoundError);
    int16_t current = 0;
    QVException(sAIDocument->GetDocumentColorModel(&current));
    if (current == model) return;
    QVException(sAIDocument->SetDocumentColorModel(model));
    saved_ = current;
}

DocumentColorModelSwitch::~DocumentColorModelSwitch() {
    // Nothing is left to report to once the command is ending.
    if (saved_ >= 0) (void)sAIDocument->SetDocumentColorModel(saved_);
}
