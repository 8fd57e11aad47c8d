/*
 * Obtains the player's consent at startup and answers the manager's privacy questions from it.
 * Awake fills the manager's static slots; InitGdpr then runs a coroutine that asks the consent
 * service, shows a dialog if one is needed, and ends on an answer, an error or the time limit.
 * Service callbacks and coroutine meet in a shared State, where initializedGdpr marks the run as
 * settled and consents holds the result. The lookups give meaningful consent only after that run
 * has ended. In the editor they return fixed values and do not call the service.
 */
#include "services/adapters/tessera_usercentrics.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/platform/platform.h"
#include "services/vendor/vendor_registry.h"

ENGINE_REGISTER_COMPONENT(TesseraUsercentrics);

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

void TesseraUsercentrics::Awake() {
    // When this returns false the instance fills no slot, so the slots set by an earlier one keep
    // pointing at it.
    if (!tessera_adapters::TakeRegistration(this)) return;
    engine::Ref<TesseraUsercentrics> self(this);
    // The slots are static and can outlive this component. Each one checks its Ref first and gives
    // an empty routine, false or an empty string once the component is gone.
    Tessera::FuncPrivacyGdprPopup = [self](engine::Transform* t) {
        return self ? self->InitGdpr(t) : engine::Routine();
    };
    Tessera::FuncPrivacyGetConsentByTemplateId = [self](const std::string& id) {
        return self && self->GetConsentByTemplateId(id);
    };
    Tessera::FuncPrivacyGetUserId = [self] { return self ? self->GetUserId() : std::string(); };
    Tessera::FuncPrivacyGetCcpaFlag = [self] { return self && self->GetCcpaFlag(); };
    Tessera::FuncPrivacyGetCoppaFlag = [self] { return self && self->GetCoppaFlag(); };
    Tessera::FuncPrivacyGetAttFlag = [self] { return self && self->GetAttFlag(); };
}

engine::Routine TesseraUsercentrics::InitGdpr(engine::Transform*) {
    return Run(engine::Ref<TesseraUsercentrics>(this), _state);
}

engine::Routine TesseraUsercentrics::Run(engine::Ref<TesseraUsercentrics> self, std::shared_ptr<State> state) {
    // Copied now because the component may be destroyed during a wait, while the log lines still
    // need its name.
    const std::string n = self->name();
    engine::Log::Info("{}.InitGdpr start", n);
    *state = State{};
    // The service may keep the callbacks for longer than the run, so they hold the state weakly
    // and do nothing once it is gone.
    std::weak_ptr<State> weak = state;
    if (!vendor::VendorRegistry::Installed().consent) {
        // No consent service on this build: nothing to wait for, and nothing is granted.
        engine::Log::Warning("{}.InitGdpr no consent service: going on without consent", n);
        // The loop below still waits once, for 0.1 seconds, and then ends.
        state->initializedGdpr = true;
    } else {
        vendor::VendorRegistry::Consent().Initialize(
            [weak](const vendor::ConsentStatus& status) {
                auto s = weak.lock();
                // An answer after the limit has passed, or after the run is settled, is dropped,
                // so services already told about consent are not contradicted later.
                if (!s || s->gaveUp || s->initializedGdpr) return;
                if (!status.shouldCollectConsent) {
                    s->consents = status.consents;
                    s->initializedGdpr = true;
                    return;
                }
                // Set before the dialog is shown, so that the time the player spends on it is not
                // counted.
                s->dialogOpen = true;
                vendor::VendorRegistry::Consent().ShowFirstLayer([weak](const std::vector<vendor::ServiceConsent>& answer) {
                    auto s2 = weak.lock();
                    // Does not need to look at gaveUp, because the time limit sets initializedGdpr
                    // along with it.
                    if (!s2 || s2->initializedGdpr) return;
                    s2->dialogOpen = false;
                    s2->consents = answer;
                    s2->initializedGdpr = true;
                });
            },
            [weak, n](const std::string& message) {
                auto s = weak.lock();
                if (!s || s->gaveUp || s->initializedGdpr) return;
                // Without an answer nothing is granted; the boot goes on.
                engine::Log::Warning("{}.InitGdpr consent service failed: {}", n, message);
                s->consents.clear();
                s->initializedGdpr = true;
            });
    }
    // The player may take as long as they like on the dialog; the service itself gets the limit.
    float waited = 0.0f;
    do {
        co_await engine::SecondsRealtime(0.1f);
        // Adds the nominal step and not the measured time, and pauses while the dialog is open
        // without going back to zero.
        if (!state->dialogOpen) waited += 0.1f;
        // The small tolerance absorbs rounding in the repeated sum: with a limit of 2 seconds the
        // 20th pass should end the wait, even if twenty times 0.1 comes out just below 2.
        if (!state->initializedGdpr && !state->dialogOpen && waited >= Tessera::startupWaitLimitSeconds - 1e-4f) {
            engine::Log::Warning("{}.InitGdpr no answer from the consent service in {} s: going on without consent", n,
                                 Tessera::startupWaitLimitSeconds);
            state->gaveUp = true;
            // An empty list makes every later consent lookup outside the editor return false.
            state->consents.clear();
            state->initializedGdpr = true;
        }
    } while (!state->initializedGdpr);
    if (self) engine::Log::Info("{}.InitGdpr end", n);
}

// Refuses by default: an unknown id, or a question asked before the answer is in, gives false. If
// an id is listed twice, the first entry decides.
bool TesseraUsercentrics::GetConsentByTemplateId(const std::string& templateId) const {
    bool result = false;
    if (engine::Platform::isEditor()) {
        result = true;
    } else {
        for (const vendor::ServiceConsent& c : _state->consents)
            if (c.templateId == templateId) {
                result = c.granted;
                break;
            }
    }
    engine::Log::Info("{}.GetConsentByTemplateId templateId: {} , result: {}", name(), templateId, TrueFalse(result));
    return result;
}

std::string TesseraUsercentrics::GetUserId() const {
    const std::string id = engine::Platform::isEditor() ? std::string("-1") : vendor::VendorRegistry::Consent().ControllerId();
    // Logs only whether there is an id, never the id itself.
    engine::Log::Info("{}.GetUserId result: {}", name(), id.empty() ? "<empty>" : "<set>");
    return id;
}

bool TesseraUsercentrics::GetCcpaFlag() const {
    // The editor check comes first, so there the consent service is not called and the flag is
    // false.
    const bool result = !engine::Platform::isEditor() && vendor::VendorRegistry::Consent().UsPrivacyOptedOut();
    engine::Log::Info("{}.GetCcpaFlag result: {}", name(), TrueFalse(result));
    return result;
}

bool TesseraUsercentrics::GetCoppaFlag() const {
    engine::Log::Info("{}.GetCoppaFlag result: False", name());
    return false;
}

bool TesseraUsercentrics::GetAttFlag() const {
    const bool result = engine::Platform::isEditor() || _attStatus;
    engine::Log::Info("{}.GetAttFlag result: {}", name(), TrueFalse(result));
    return result;
}
