/*
 * Builds a modal yes-or-no question from engine UI objects and reports the choice through one
 * callback. Open creates the whole tree, saves and zeroes the time scale and wires the two
 * buttons. Both buttons and the destruction of the object lead to End, which undoes the pause and
 * lets only the first of them count.
 */
#include "services/vendor/consent_dialog.h"

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vendor {
namespace {

// The cast is unchecked, so pass only objects whose transform is a RectTransform.
engine::RectTransform* Rect(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

void Stretch(engine::GameObject* go) {
    engine::RectTransform* r = Rect(go);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
}

engine::Text* Label(engine::GameObject* parent, const char* text, int size) {
    engine::GameObject* go = engine::CreateUIObject("Label", parent->transform());
    Stretch(go);
    auto* t = go->AddComponent<engine::Text>();
    t->SetFontSize(size);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetColor({1, 1, 1, 1});
    t->SetText(text);
    return t;
}

engine::Button* AddButton(engine::GameObject* panel, const char* name, const char* text, float x, engine::Color colour) {
    engine::GameObject* go = engine::CreateUIObject(name, panel->transform());
    engine::RectTransform* r = Rect(go);
    // Both anchors sit on the panel's bottom centre, so x places the button's middle. With a width
    // of 300, -180 covers -330 to -30 and 180 covers 30 to 330, leaving 60 between them.
    r->SetAnchors({0.5f, 0}, {0.5f, 0});
    r->SetPivot({0.5f, 0});
    r->SetAnchoredPosition({x, 40});
    r->SetSizeDelta({300, 100});
    go->AddComponent<engine::Image>()->SetColor(colour);
    auto* button = go->AddComponent<engine::Button>();
    Label(go, text, 40);
    return button;
}

}  // namespace

ConsentDialog* ConsentDialog::Open(std::function<void(bool)> answer) {
    engine::GameObject* root = engine::CreateUIObject("Consent (desktop)");
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(32001);
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::GraphicRaycaster>();

    engine::GameObject* shade = engine::CreateUIObject("Shade", root->transform());
    Stretch(shade);
    shade->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});  // the game below takes no touch

    engine::GameObject* panel = engine::CreateUIObject("Panel", root->transform());
    engine::RectTransform* r = Rect(panel);
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetPivot({0.5f, 0.5f});
    r->SetAnchoredPosition({0, 0});
    r->SetSizeDelta({800, 420});
    panel->AddComponent<engine::Image>()->SetColor({0.12f, 0.12f, 0.2f, 1});
    engine::GameObject* question = engine::CreateUIObject("Question", panel->transform());
    engine::RectTransform* q = Rect(question);
    // The upper 60% of the panel: of its 420 in height the text gets 168 to 390 after the top
    // margin of 30, clear of the buttons, which end at 140.
    q->SetAnchors({0, 0.4f}, {1, 1});
    q->SetOffsetMin({40, 0});
    q->SetOffsetMax({-40, -30});
    Label(question, kQuestion, 36);

    auto* dialog = root->AddComponent<ConsentDialog>();
    dialog->_answer = std::move(answer);
    // Has to be read before the scale is set to 0; a game that was already paused gets its 0 back.
    dialog->_timeScaleBefore = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    AddButton(panel, "Decline", "Decline", -180, {0.45f, 0.45f, 0.5f, 1})->onClick.Add(dialog, &ConsentDialog::Decline);
    AddButton(panel, "Accept", "Accept", 180, {0.2f, 0.6f, 0.3f, 1})->onClick.Add(dialog, &ConsentDialog::Accept);
    return dialog;
}

void ConsentDialog::Accept() { End(true); }
void ConsentDialog::Decline() { End(false); }

// Gone with the engine: nobody is left to hear the answer.
void ConsentDialog::OnDestroy() {
    // Clearing the callback first lets End restore the time scale without reporting a refusal the
    // player never gave.
    _answer = nullptr;
    End(false);
}

void ConsentDialog::End(bool accepted) {
    if (_ended) return;
    _ended = true;
    engine::Time::SetTimeScale(_timeScaleBefore);
    // Moved to a local so that an OnDestroy caused by the Destroy below cannot clear it. The
    // callback runs last, with time already restored, and needs no member by then.
    auto answer = std::move(_answer);
    if (gameObject() && !gameObject()->IsDestroyed()) engine::Destroy(gameObject());
    if (answer) answer(accepted);
}

}  // namespace vendor
