/*
 * Sells vehicles and their parts for XP by running each sale as one preference-store transaction.
 * Arguments are checked and key strings built before the transaction starts. Inside it the tests
 * come first and the payment is the last of them, so an owned flag is written only after the
 * payment has succeeded.
 */
#include "garage/purchases.h"

#include <string>

#include "core/xp_balance.h"

namespace sky {

namespace {

namespace keys = prefkeys;
using Transaction = PreferenceStore::Transaction;

bool inGarage(int vehicle) {
    return vehicle >= 0 && vehicle < kVehicleCount;
}

bool isOwned(Transaction& t, const std::string& key) {
    return t.getInt(key, 0) == 1;
}

std::string_view partFamily(PartKind kind) {
    return kind == kPartPropeller ? keys::PropellerFamily : keys::HeliFamily;
}

}  // namespace

SaleOutcome buyVehicle(PreferenceStore& store, int vehicle, int price) {
    // Vehicle 0 is never sold here: the garage screen marks it owned when it is enabled.
    if (vehicle < 1 || !inGarage(vehicle) || price < 0) return SaleOutcome::NotForSale;
    const std::string owned = keys::familyKey(keys::VehicleFamily, vehicle);
    const std::string wings = keys::familyKey(keys::WingsFamily, vehicle);
    return store.update([owned, wings, price](Transaction& t) {
        readBalance(t);  // the garage shows the stored balance whatever comes of the sale
        if (isOwned(t, owned)) return SaleOutcome::Fitted;
        if (!payFromBalance(t, price, price)) return SaleOutcome::NotEnoughXp;
        t.setInt(owned, 1);
        t.setInt(wings, 1);
        t.setInt(keys::PartAttached, kPartWings);
        return SaleOutcome::Bought;
    });
}

SaleOutcome buyPart(PreferenceStore& store, PartKind kind, int vehicle, int price, int needed) {
    if (!inGarage(vehicle) || (kind != kPartPropeller && kind != kPartRotor))
        return SaleOutcome::NotForSale;
    const std::string owned = keys::familyKey(keys::VehicleFamily, vehicle);
    const std::string part = keys::familyKey(partFamily(kind), vehicle);
    return store.update([owned, part, kind, price, needed](Transaction& t) {
        const int balance = readBalance(t);
        const bool vehicleOwned = isOwned(t, owned);
        const int partFlag = t.getInt(part, 0);
        if (partFlag == 1 && vehicleOwned) {
            t.setInt(keys::PartAttached, kind);
            return SaleOutcome::Fitted;
        }
        // A balance of 2000 against a price of 1500 and a need of 3000 stops here, though it
        // covers the price.
        if (balance < needed) return SaleOutcome::NotEnoughXp;
        // The payment stands last because || stops at the first true test: a vehicle not owned or
        // a part flag other than 0 is refused with nothing charged.
        if (partFlag != 0 || !vehicleOwned || !payFromBalance(t, price, needed))
            return SaleOutcome::NotForSale;
        t.setInt(part, 1);
        t.setInt(keys::PartAttached, kind);
        return SaleOutcome::Bought;
    });
}

}  // namespace sky
