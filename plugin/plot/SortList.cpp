// A sort record's claim on its path: the copy made the first time a step of
// the pass writes a path the record reads in place. Not here: which records
// read in place (PassCollection).
#include "plot/SortList.h"

#include "core/ErrorCodes.h"
#include "core/Exception.h"
#include "core/HostSuites.h"
#include "plot/JobState.h"
#include "plot/PathControl.h"

#include <AIArt.h>

int32_t OwnRecordArt(SortData& record) {
    if (!record.sharedArt) return 0;
    return QVGuard([&] {
        // The copy lives as long as the job's work groups: on its work layer.
        if (GetWorkLayer() == nullptr) QVException(kQVUnknownErr);
        AIArtHandle root = nullptr, copy = nullptr;
        QVException(sAIArt->GetFirstArtOfLayer(GetWorkLayer(), &root));
        QVException(sAIArt->DuplicateArt(record.art, kPlaceInsideOnBottom, root, &copy));
        record.art = copy;
        record.sharedArt = 0;
        if (record.readTurned) QVException(ReverseClosedPath(copy));
        record.readTurned = 0;
    });
}

int32_t OwnRecordArts(SortList& list) {
    return QVGuard([&] {
        for (SortData& record : list) QVException(OwnRecordArt(record));
    });
}
