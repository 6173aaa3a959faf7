#include "core/ArtTables.h"

// Every field starts empty; the colour zeroed is what callers rely on.
LayerTableFormat::LayerTableFormat()
    : title{},
      color{0, 0, 0},
      on(0),
      group(nullptr),
      paths(nullptr),
      pathCount(0),
      conditionName{},
      styles(nullptr),
      styleCount(0) {}
