#pragma once
// Moved to QiroCore/Snapshot/; this forwarder goes once no file names the old path.
#include "QiroCore/Snapshot/StorePersistence.h"
