/*
 * Enters the UI component classes in the registry it is given, each under a string equal to its
 * class name. The shared bases Graphic and Selectable are not entered. Nothing is kept here, so
 * the result lies wholly in the caller's registry.
 */
#include "platform/ui/ui_types.h"

#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/slider_keys.h"
#include "platform/ui/steering_wheel.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_button.h"

namespace sky {

void registerUiTypes(TypeRegistry& types) {
    types.add<Canvas>("Canvas");
    types.add<RectTransform>("RectTransform");
    types.add<Image>("Image");
    types.add<Text>("Text");
    types.add<Button>("Button");
    types.add<Slider>("Slider");
    types.add<SliderKeys>("SliderKeys");
    types.add<TouchButton>("TouchButton");
    types.add<SteeringWheel>("SteeringWheel");
    types.add<Joystick>("Joystick");
}

}  // namespace sky
