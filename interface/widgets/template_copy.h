#pragma once

#include "engine/core/game_object.h"

// A copy of a row's or entry's template under `parent`, at its local place and switched on: the copy's
// component of the template's kind. Null without a template.
template <class T>
T* ActiveCopyOf(const T* tpl, engine::Transform* parent) {
    if (!tpl) return nullptr;
    engine::GameObject* go = engine::Instantiate(tpl->gameObject(), parent, false);
    go->SetActive(true);
    return go->GetComponent<T>();
}
