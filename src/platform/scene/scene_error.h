#pragma once

#include <stdexcept>

namespace sky {

// A scene or template file that cannot be used; the message names the file, the object path
// and the field.
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace sky
