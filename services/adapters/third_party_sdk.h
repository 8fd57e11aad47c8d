#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/tessera/tessera.h"

// What every vendor adapter offers the SDK manager.
class ITesseraThirdPartySdk {
public:
    virtual ~ITesseraThirdPartySdk() = default;
    // The id under which the consent service lists this adapter's vendor.
    virtual std::string DpsTemplateId() const = 0;
    virtual void Initialize(const Tessera::FuncString& funcPrivacyGetUserId,
                            const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                            const Tessera::FuncBool& funcPrivacyGetCcpaFlag, const Tessera::FuncBool& funcPrivacyGetCoppaFlag,
                            const Tessera::FuncBool& funcPrivacyGetAttFlag, engine::Transform* tesseraTransform) = 0;
};

// An adapter whose vendor starts in the background; its start-up is a waiting routine.
class ITesseraThirdPartySdkAsyncInitialization : public ITesseraThirdPartySdk {
public:
    // Never registered: the start-up runs InitializeAsync.
    void Initialize(const Tessera::FuncString&, const Tessera::FuncConsentByTemplateId&, const Tessera::FuncBool&,
                    const Tessera::FuncBool&, const Tessera::FuncBool&, engine::Transform*) override;
    virtual engine::Routine InitializeAsync(const Tessera::FuncString& funcPrivacyGetUserId,
                                            const Tessera::FuncConsentByTemplateId& funcPrivacyGetConsentByTemplateId,
                                            const Tessera::FuncBool& funcPrivacyGetCcpaFlag,
                                            const Tessera::FuncBool& funcPrivacyGetCoppaFlag,
                                            const Tessera::FuncBool& funcPrivacyGetAttFlag,
                                            engine::Transform* tesseraTransform) = 0;
};

namespace tessera_adapters {

// The privacy queries may be empty (no consent adapter in the scene): then nothing is granted, the
// user id is empty and no opt-out is known.
inline bool Consent(const Tessera::FuncConsentByTemplateId& query, const std::string& templateId) {
    return query ? query(templateId) : false;
}
inline bool Flag(const Tessera::FuncBool& query) { return query ? query() : false; }
inline std::string UserId(const Tessera::FuncString& query) { return query ? query() : std::string(); }

// Adapters register once per run: a boot scene loaded again brings fresh adapter objects, which must
// not add their entries a second time. `live` is the adapter that registered.
template <class T>
bool TakeRegistration(T* adapter) {
    static engine::Ref<T> live;
    if (live && live.get() != adapter) return false;
    live = engine::Ref<T>(adapter);
    return true;
}

}  // namespace tessera_adapters
