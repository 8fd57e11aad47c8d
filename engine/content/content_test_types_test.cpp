// Registration of the types the content tests load (a _test file, so only the tests see them).
#include "engine/content/content_test_types.h"

#include "engine/core/type_info.h"

namespace contenttest {

ENGINE_REGISTER_COMPONENT(Tuned);
ENGINE_REGISTER_COMPONENT(Linker);
ENGINE_REGISTER_COMPONENT(EarlyRecorder);
ENGINE_REGISTER_COMPONENT(Anchored);
ENGINE_REGISTER_RECORD(Effect, "Test.Effect");
ENGINE_REGISTER_RECORD(Burst, "Test.Burst", Effect);
ENGINE_REGISTER_RECORD(Upgrade, "Test.Upgrade");
static const bool kRecorderRegistered = [] {
    engine::ComponentRegistry::Register<engine::testing::Recorder>("Recorder");
    return true;
}();

}  // namespace contenttest
