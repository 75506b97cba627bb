#include "platform/net/data_folder_sync.h"

namespace sky {

// The commit itself made it lasting.
void dataFolderChanged() {}

}  // namespace sky
