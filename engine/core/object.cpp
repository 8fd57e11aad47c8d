/*
 * Ids count up from 1, and destruction clears the liveness block that Refs share.
 */
#include "engine/core/object.h"

namespace engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : _life(std::make_shared<detail::Liveness>()), _instanceId(g_nextInstanceId++) {
    _life->object = this;
}

Object::~Object() { _life->object = nullptr; }

}  // namespace engine
