#pragma once

namespace sky {

// Called after the game committed something to its data folder. A desktop's or a phone's file
// system keeps it already; a browser keeps its files in memory and copies them to the page's
// lasting storage (IndexedDB) now.
void dataFolderChanged();

}  // namespace sky
