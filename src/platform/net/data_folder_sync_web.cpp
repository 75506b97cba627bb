#include <emscripten.h>

#include "platform/net/data_folder_sync.h"

namespace sky {

// The page's script copies the folder to IndexedDB, one copy at a time (web/pre.js).
void dataFolderChanged() {
    EM_ASM({
        if (Module.syncDataFolder) Module.syncDataFolder();
    });
}

}  // namespace sky
