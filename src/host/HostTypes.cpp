/*
 * Registers the ad manager, the ad requester and the four host information elements. Their shared
 * bases, HostInfoElement and HostInfoButton, have no registerType() and are not listed.
 */
#include "host/HostTypes.h"

#include "host/ADMaker.h"
#include "host/ADManager.h"
#include "host/EmailManager.h"
#include "host/MoreGameManager.h"
#include "host/PolicyManager.h"
#include "host/ZhuxiaoManager.h"

namespace rb {

void registerHostTypes(TypeRegistry& registry) {
    ADManager::registerType(registry);
    ADMaker::registerType(registry);
    EmailManager::registerType(registry);
    MoreGameManager::registerType(registry);
    PolicyManager::registerType(registry);
    ZhuxiaoManager::registerType(registry);
}

}  // namespace rb
