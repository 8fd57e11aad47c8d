/*
 * Gives adapters that start with a waiting routine a synchronous Initialize that throws
 * std::logic_error whatever it is passed, so such an adapter has to be started through
 * InitializeAsync.
 */
#include "services/adapters/third_party_sdk.h"

#include <stdexcept>

void ITesseraThirdPartySdkAsyncInitialization::Initialize(const Tessera::FuncString&,
                                                          const Tessera::FuncConsentByTemplateId&,
                                                          const Tessera::FuncBool&, const Tessera::FuncBool&,
                                                          const Tessera::FuncBool&, engine::Transform*) {
    throw std::logic_error("not implemented: this adapter starts with InitializeAsync");
}
