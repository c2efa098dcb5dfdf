#pragma once

#include <string>

#include "host/HostInfoElement.h"

namespace rb {

class TypeRegistry;

// A button that opens the host's account cancellation. Shown while the host has it (the answer to SetZhuxiao
// is not "-1"); a click calls the host method Zhuxiao.
//
// Scene fields: TestValue. Its object needs a Button.
class ZhuxiaoManager : public HostInfoButton {
  public:
    void SetZhuxiao(const std::string& objectName, const std::string& answerMethod, const std::string& value);
    void setZhuxiao(const std::string& value);
    void Zhuxiao();

    static void registerType(TypeRegistry& registry);

  protected:
    void askAvailability() override;
    void click() override { Zhuxiao(); }
};

}  // namespace rb
