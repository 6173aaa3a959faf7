// The helper moved to the shared test support.
#pragma once

#include "support/Unprivileged.h"
