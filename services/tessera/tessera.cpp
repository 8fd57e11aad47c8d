/*
 * Passes the game's ad and analytics calls to functions held in static slots, and runs the
 * start-up that initialises the adapters behind them. Start launches the Startup coroutine, which
 * goes through privacy, attribution, socials, mediation and analytics in that order and raises a
 * start and an end event for each step, even when its slot is empty. Later calls reach their slot
 * through Guarded, or through Dispatch where the slot is a list. The slots are shared by the whole
 * process, while the events and the two start-up flags belong to the instance. The facade calls do
 * not look at those flags, so they can reach an adapter before the start-up has ended.
 */
#include "services/tessera/tessera.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

ENGINE_REGISTER_COMPONENT(Tessera);

namespace {

// Runs one adapter entry; a failure inside it is logged and goes no further, so the game's call (a
// payment, a level change) always completes.
template <class F>
void Guarded(const std::string& manager, const char* operation, F&& entry) {
    try {
        entry();
    } catch (const std::exception& e) {
        engine::Log::Error("{}.{} adapter failed: {}", manager, operation, e.what());
    } catch (...) {
        // Reached for a thrown object not derived from std::exception, which has no message to
        // log.
        engine::Log::Error("{}.{} adapter failed", manager, operation);
    }
}

// The arguments are passed on by const reference and never moved, so each entry sees the same key
// and parameters. The list is walked in place, so an entry must not add to it or clear it during
// the loop.
template <class List, class... Args>
void Dispatch(const std::string& manager, const char* operation, const List& list, const Args&... args) {
    for (const auto& entry : list) {
        if (!entry) continue;
        Guarded(manager, operation, [&] { entry(args...); });
    }
}

}  // namespace

// Each new slot needs a line here, or its registration survives the reset. The config is only
// pointed to, so just the pointer is dropped. The start-up flags of a living manager are not
// touched.
void Tessera::ClearSlots() {
    tesseraConfigObject = nullptr;
    FuncPrivacyGdprPopup = nullptr;
    FuncPrivacyGetConsentByTemplateId = nullptr;
    FuncPrivacyGetUserId = nullptr;
    FuncPrivacyGetCcpaFlag = nullptr;
    FuncPrivacyGetCoppaFlag = nullptr;
    FuncPrivacyGetAttFlag = nullptr;
    ActionAttributionInit = nullptr;
    ActionsSocialsInit.clear();
    ActionMediationInit = nullptr;
    ActionMediationInitAsync = nullptr;
    ActionsAnalyticsInit.clear();
    ActionsAnalyticsInitAsync.clear();
    ActionMediationDestroyBanner = nullptr;
    ActionMediationHasRewarded = nullptr;
    ActionMediationShowRewarded = nullptr;
    ActionsAnalyticsLevelStart.clear();
    ActionsAnalyticsLevelComplete.clear();
    ActionsAnalyticsLevelFail.clear();
    ActionsAnalyticsCustomEvent.clear();
    ActionsAnalyticsCustomEventDictionary.clear();
}

void Tessera::Start() {
    // The flag is set before the coroutine is launched, so a second call returns even while the
    // first start-up is still waiting.
    if (_startupStarted) return;
    _startupStarted = true;
    StartRoutine(Startup(engine::Ref<Tessera>(this)));
}

// Static, with a Ref instead of this, so that after each wait the code can ask whether the manager
// still exists.
engine::Routine Tessera::Startup(engine::Ref<Tessera> self) {
    // One frame first, so whoever woke with the manager has subscribed to the end signal even when
    // every step below answers at once.
    co_await engine::NextFrame();
    if (!self) co_return;
    const std::string n = self->name();
    const bool device = !engine::Platform::isEditor();
    // These lambdas capture by reference. That holds across the waits because the captured locals
    // live in the coroutine frame.
    auto begin = [&](const char* step, engine::Event<>& started) {
        engine::Log::Info("{}.{} start", n, step);
        started.Raise();
    };
    // Raises before logging, the reverse of begin, so anything the handlers log during the event
    // falls between the start and end lines.
    auto end = [&](const char* step, engine::Event<>& ended) {
        ended.Raise();
        engine::Log::Info("{}.{} end", n, step);
    };
    // The privacy queries are read from their slots at the moment of each call.
    auto init = [&](const char* operation, const ActionInit& action) {
        if (!action) return;
        Guarded(n, operation, [&] {
            action(FuncPrivacyGetUserId, FuncPrivacyGetConsentByTemplateId, FuncPrivacyGetCcpaFlag,
                   FuncPrivacyGetCoppaFlag, FuncPrivacyGetAttFlag, self->transform());
        });
    };
    auto initAsync = [&](const char* operation, const ActionInitAsync& action) {
        // Stays empty when the slot is empty or when the entry throws before returning its
        // routine; callers test for that before waiting.
        engine::Routine routine;
        if (!action) return routine;
        Guarded(n, operation, [&] {
            routine = action(FuncPrivacyGetUserId, FuncPrivacyGetConsentByTemplateId, FuncPrivacyGetCcpaFlag,
                             FuncPrivacyGetCoppaFlag, FuncPrivacyGetAttFlag, self->transform());
        });
        return routine;
    };

    engine::Log::Info("{}.Start start", n);
    self->onSdkInitializationStart.Raise();

    begin("HandlePrivacy", self->onPrivacyInitializationStart);
    // The popup step is nested in the privacy step: both start events come before the popup and
    // both end events after it.
    begin("HandlePrivacyGdprPopup", self->onPrivacyGdprPopupStart);
    if (device && FuncPrivacyGdprPopup) {
        engine::Routine popup;
        // The routine is made inside the guard but awaited outside it, because the lambda is not a
        // coroutine. It is awaited before any adapter below is initialised and given the privacy
        // queries.
        Guarded(n, "HandlePrivacyGdprPopup", [&] { popup = FuncPrivacyGdprPopup(self->transform()); });
        if (popup) co_await std::move(popup);
        // The steps below go through self, so the coroutine must stop here if the manager went
        // away during the wait.
        if (!self) co_return;
    }
    end("HandlePrivacyGdprPopup", self->onPrivacyGdprPopupEnd);
    end("HandlePrivacy", self->onPrivacyInitializationEnd);

    begin("HandleAttribution", self->onAttributionInitializationStart);
    if (device) init("HandleAttribution", ActionAttributionInit);
    end("HandleAttribution", self->onAttributionInitializationEnd);

    begin("HandleSocials", self->onSocialsInitializationStart);
    // Loops over a copy, so an entry that changes the list cannot upset the iteration; one
    // appended meanwhile is not run in this pass.
    if (device)
        for (const ActionInit& social : std::vector<ActionInit>(ActionsSocialsInit)) init("HandleSocials", social);
    end("HandleSocials", self->onSocialsInitializationEnd);

    begin("HandleMediation", self->onMediationInitializationStart);
    if (device) {
        // The plain slot wins: when both are filled, the async one is not called. With neither
        // filled, the routine is empty and the step ends at once.
        if (ActionMediationInit) {
            init("HandleMediation", ActionMediationInit);
        } else if (engine::Routine routine = initAsync("HandleMediation", ActionMediationInitAsync)) {
            co_await std::move(routine);
            if (!self) co_return;
        }
    }
    end("HandleMediation", self->onMediationInitializationEnd);

    begin("HandleAnalytics", self->onAnalyticsInitializationStart);
    if (device) {
        for (const ActionInit& analytics : std::vector<ActionInit>(ActionsAnalyticsInit))
            init("HandleAnalytics", analytics);
        // The copy also has to last across the waits below, when other code may change the slot.
        // Routines run one after another: the second is not even created until the first has
        // finished.
        const std::vector<ActionInitAsync> routines = ActionsAnalyticsInitAsync;
        for (const ActionInitAsync& entry : routines) {
            if (engine::Routine routine = initAsync("HandleAnalytics", entry)) {
                co_await std::move(routine);
                if (!self) co_return;
            }
        }
    }
    end("HandleAnalytics", self->onAnalyticsInitializationEnd);

    // Set before the event is raised, so a handler that asks startupFinished already gets true,
    // and a boot object arriving later knows not to wait for a signal that has passed.
    self->_startupFinished = true;
    self->onSdkInitializationEnd.Raise();
    engine::Log::Info("{}.Start end", n);
}

void Tessera::WakeImpl() { engine::Log::Info("{} SDK manager initializing", name()); }

void Tessera::ANALYTICS_LevelStart(int level) {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.ANALYTICS_LevelStart start level: {}", name(), level);
    Dispatch(name(), "ANALYTICS_LevelStart", ActionsAnalyticsLevelStart, level);
    engine::Log::Info("{}.ANALYTICS_LevelStart end", name());
}

void Tessera::ANALYTICS_LevelComplete(int level) {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.ANALYTICS_LevelComplete start level: {}", name(), level);
    Dispatch(name(), "ANALYTICS_LevelComplete", ActionsAnalyticsLevelComplete, level);
    engine::Log::Info("{}.ANALYTICS_LevelComplete end", name());
}

void Tessera::ANALYTICS_LevelFail(int level) {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.ANALYTICS_LevelFail start level: {}", name(), level);
    Dispatch(name(), "ANALYTICS_LevelFail", ActionsAnalyticsLevelFail, level);
    engine::Log::Info("{}.ANALYTICS_LevelFail end", name());
}

void Tessera::ANALYTICS_CustomEvent(const std::string& key, float value) {
    if (engine::Platform::isEditor()) return;
    // Only the log line uses text; the entries get the float itself, NaN included.
    engine::Log::Info("{}.ANALYTICS_CustomEvent start key: {} , value: {}", name(), key, analytics_text::Number(value));
    Dispatch(name(), "ANALYTICS_CustomEvent", ActionsAnalyticsCustomEvent, key, value);
    engine::Log::Info("{}.ANALYTICS_CustomEvent end", name());
}

void Tessera::ANALYTICS_CustomEvent(const std::string& key, const AnalyticsParameters& parameters) {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.ANALYTICS_CustomEvent start key: {} , parameters: {}", name(), key,
                      analytics_text::ParametersText(parameters));
    // This overload has its own list, so an adapter that wants both kinds of custom event must
    // register in both.
    Dispatch(name(), "ANALYTICS_CustomEvent", ActionsAnalyticsCustomEventDictionary, key, parameters);
    engine::Log::Info("{}.ANALYTICS_CustomEvent end", name());
}

void Tessera::MEDIATION_DestroyBanner() {
    if (engine::Platform::isEditor()) return;
    engine::Log::Info("{}.MEDIATION_DestroyBanner start", name());
    if (ActionMediationDestroyBanner)
        Guarded(name(), "MEDIATION_DestroyBanner", [&] { ActionMediationDestroyBanner(); });
    engine::Log::Info("{}.MEDIATION_DestroyBanner end", name());
}

void Tessera::MEDIATION_HasRewarded(OnSuccess onSuccess, OnFail onFail) {
    if (engine::Platform::isEditor()) {
        // The callback runs before this call returns, so the caller must be ready for its answer
        // at once.
        if (onSuccess) onSuccess();
        return;
    }
    engine::Log::Info("{}.MEDIATION_HasRewarded start", name());
    // One slot means one receiver, so the callbacks can be moved into it. The end line says only
    // that the request was handed over; it does not report the ad's outcome.
    if (ActionMediationHasRewarded)
        Guarded(name(), "MEDIATION_HasRewarded",
                [&] { ActionMediationHasRewarded(std::move(onSuccess), std::move(onFail)); });
    engine::Log::Info("{}.MEDIATION_HasRewarded end", name());
}

void Tessera::MEDIATION_ShowRewarded(OnSuccess onSuccess, OnFail onFail) {
    if (engine::Platform::isEditor()) {
        if (onSuccess) onSuccess();
        return;
    }
    engine::Log::Info("{}.MEDIATION_ShowRewarded start", name());
    if (ActionMediationShowRewarded)
        Guarded(name(), "MEDIATION_ShowRewarded",
                [&] { ActionMediationShowRewarded(std::move(onSuccess), std::move(onFail)); });
    engine::Log::Info("{}.MEDIATION_ShowRewarded end", name());
}
