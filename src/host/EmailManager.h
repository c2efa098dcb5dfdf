#pragma once

#include <string>

#include "host/HostInfoElement.h"
#include "platform/scene/Object.h"

namespace rb {

class Text;
class TypeRegistry;

// The label with the support e-mail address: the host answers the part before the at-sign, the project
// settings give the mail domain. Hidden when the host answers "-1"; never clickable.
//
// Scene fields: TestValue, EmailNum (the label, required).
class EmailManager : public HostInfoElement {
  public:
    Ref<Text> EmailNum;

    void SetEmail(const std::string& objectName, const std::string& answerMethod, const std::string& value);
    void setEmail(const std::string& value);

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
};

}  // namespace rb
