#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace rb {

// What the four host information elements share: each enable asks the host whether the feature is there
// (the host method `SetX` with this object's name, the answer method `setX` and TestValue), and the answer
// "-1" hides the element for good.
class HostInfoElement : public Behaviour {
  public:
    std::string TestValue = "-1";

    // Calls host method `method` with the other three strings, in this order; failures are dropped.
    void ShowAD(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                const std::string& value);

  protected:
    // The availability request of this element: `request`(this object's name, `answerMethod`, TestValue).
    void askHost(const std::string& request, const std::string& answerMethod);
    // "-1": logs "隐藏" and the object's name, and switches the object off. True when it did.
    bool hideIfUnavailable(const std::string& value);
};

// The three elements that are buttons: a click calls a host method with no arguments. The click handler
// is attached on the first enable only.
class HostInfoButton : public HostInfoElement {
  public:
    using HostInfoElement::ShowAD;
    // Calls host method `method` with no arguments; failures are dropped.
    void ShowAD(const std::string& method);

  protected:
    void onEnable() override;
    virtual void askAvailability() = 0;
    virtual void click() = 0;

    bool FirstEnable = false;
};

}  // namespace rb
