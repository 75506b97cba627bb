/*
 * Carries a Binding from its stored name to a method call. findOperation runs a component's
 * describe() with a visitor that ignores fields and keeps the matching operation; invokeBinding
 * tries the target's components in order, after isSetActive has had first claim.
 */
#include "platform/scene/fields.h"

#include "platform/core/game_object.h"
#include "platform/core/logger.h"

namespace sky {

namespace {

class OperationFinder : public Fields {
public:
    explicit OperationFinder(std::string_view name) : name_(name) {}
    void field(const char*, FieldValue, const FieldRule&) override {}
    void operation(const char* name, const MethodBinding& binding) override {
        // The first operation of that name wins; later ones are ignored.
        if (!binding_ && name_ == name) binding_ = binding;
    }
    const std::optional<MethodBinding>& found() const { return binding_; }

private:
    std::string_view name_;
    std::optional<MethodBinding> binding_;
};

}  // namespace

std::optional<MethodBinding> findOperation(Component& c, std::string_view name) {
    OperationFinder finder(name);
    c.describe(finder);
    return finder.found();
}

bool isSetActive(const Binding& binding) {
    // Without an int argument, "SetActive" is looked up on the components like any other name.
    return binding.call == "SetActive" && std::holds_alternative<int>(binding.arg);
}

bool invokeBinding(const Binding& binding) {
    GameObject* target = binding.target.get();
    // A missing target returns false without a log line, unlike a missing operation.
    if (!target) return false;
    if (isSetActive(binding)) {
        target->setActive(std::get<int>(binding.arg) != 0);
        return true;
    }
    for (std::size_t i = 0; i < target->componentCount(); ++i) {
        Component& c = *target->component(i);
        std::optional<MethodBinding> m = findOperation(c, binding.call);
        if (!m) continue;
        if (const int* n = std::get_if<int>(&binding.arg)) {
            m->call(c, *n);
        } else if (const std::string* s = std::get_if<std::string>(&binding.arg)) {
            // The 0 only fills the int's place, which the thunk of a text method ignores.
            m->call(c, 0, *s);
        } else {
            m->call(c);
        }
        return true;
    }
    logError("nothing on " + target->path() + " offers \"" + binding.call + "\"");
    return false;
}

}  // namespace sky
