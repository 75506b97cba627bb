#pragma once

#include "core/preference_keys.h"
#include "platform/prefs/preference_store.h"

namespace sky {

// What came of a press of a buy or part button.
enum class SaleOutcome {
    Bought,       // paid, and the item (with its default part) is the player's
    Fitted,       // already the player's: fitted, nothing charged
    NotEnoughXp,  // the insufficient-XP dialogue is due
    NotForSale,   // nothing to sell here: nothing changes
};

// Each sale is one transaction on the stored values, never on what this copy read earlier:
// ownership and the balance are read, the balance charged and the item, its default part and
// the fitted part written together or not at all. A second copy of the game that bought the
// same item a moment ago makes this one charge nothing.

// Vehicle `vehicle` (1 to 4) for `price`, with its wings fitted. An owned vehicle is Fitted.
SaleOutcome buyVehicle(PreferenceStore& store, int vehicle, int price);

// The propeller or the rotor of an owned vehicle: an owned part is fitted for free; otherwise
// the balance must reach `needed` (tested first, so a vehicle not owned still opens the dialogue
// on a small balance) and `price` is charged.
SaleOutcome buyPart(PreferenceStore& store, PartKind kind, int vehicle, int price, int needed);

}  // namespace sky
