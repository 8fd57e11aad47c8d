#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace Brindle::Extensions {

// Helpers on fixed-length arrays (std::vector used as an array: the copies keep the length rules).
struct ArrayExtensions {
    template <class T>
    static const T& RandomValue(const std::vector<T>& array) {
        if (array.empty()) throw std::out_of_range("Cannot select a random value from an empty array");
        return array[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(array.size())))];
    }

    // Forward shuffle: one draw per element, the last always returning the last index.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& array) {
        const int n = static_cast<int>(array.size());
        for (int i = 0; i < n; ++i) {
            const int j = engine::Random::Range(i, n);
            std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
        }
        return array;
    }

    template <class T>
    static std::vector<T>& Fill(std::vector<T>& array, const T& fillVar) {
        for (T& e : array) e = fillVar;
        return array;
    }

    // The first element that satisfies the condition, or the empty value.
    template <class T, class P>
    static T Find(const std::vector<T>& array, P condition) {
        for (const T& e : array)
            if (condition(e)) return e;
        return T{};
    }

    template <class T, class P>
    static std::vector<T> FindAll(const std::vector<T>& array, P condition) {
        std::vector<T> out;
        for (const T& e : array)
            if (condition(e)) out.push_back(e);
        return out;
    }

    // The element with the largest key (the first of equals); the key runs twice per element.
    template <class T, class K>
    static const T& GetMax(const std::vector<T>& array, K condition) {
        if (array.empty()) throw std::out_of_range("Cannot take the largest of an empty array");
        size_t best = 0;
        for (size_t i = 0; i < array.size(); ++i)
            if (condition(array[best]) < condition(array[i])) best = i;
        return array[best];
    }

    template <class T, class K>
    static const T& GetMin(const std::vector<T>& array, K condition) {
        if (array.empty()) throw std::out_of_range("Cannot take the smallest of an empty array");
        size_t best = 0;
        for (size_t i = 0; i < array.size(); ++i)
            if (condition(array[i]) < condition(array[best])) best = i;
        return array[best];
    }

    // Stable bubble passes; equal keys are never exchanged.
    template <class T, class K>
    static void OrderBy(std::vector<T>& array, K condition) {
        Bubble(array, [&](const T& a, const T& b) { return condition(b) < condition(a); });
    }

    template <class T, class K>
    static void OrderDescding(std::vector<T>& array, K condition) {
        Bubble(array, [&](const T& a, const T& b) { return condition(a) < condition(b); });
    }

    template <class T, class F>
    static auto Select(const std::vector<T>& array, F condition) {
        std::vector<std::invoke_result_t<F, const T&>> out;
        out.reserve(array.size());
        for (const T& e : array) out.push_back(condition(e));
        return out;
    }

    template <class T>
    static bool WithinIndex(const std::vector<T>& array, int index) {
        return index >= 0 && index < static_cast<int>(array.size());
    }

    // A copy without the element at `index`; a bad index logs and gives the array unchanged.
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& array, int index) {
        if (index < 0) {
            engine::Log::Error("Index is less than zero. Array is not modified");
            return array;
        }
        if (index >= static_cast<int>(array.size())) {
            engine::Log::Error("Index exceeds array length. Array is not modified");
            return array;
        }
        std::vector<T> out;
        out.reserve(array.size() - 1);
        for (size_t i = 0; i < array.size(); ++i)
            if (static_cast<int>(i) != index) out.push_back(array[i]);
        return out;
    }

    // A copy with an empty slot at `index` (which may be the length: a slot at the end).
    template <class T>
    static std::vector<T> InsertAt(const std::vector<T>& array, int index) {
        if (index < 0) {
            engine::Log::Error("Index is less than zero. Array is not modified");
            return array;
        }
        if (index > static_cast<int>(array.size())) {
            engine::Log::Error("Index exceeds array length. Array is not modified");
            return array;
        }
        std::vector<T> out = array;
        out.insert(out.begin() + index, T{});
        return out;
    }

private:
    template <class T, class Greater>
    static void Bubble(std::vector<T>& a, Greater outOfOrder) {
        const size_t n = a.size();
        for (size_t p = 0; p + 1 < n; ++p)
            for (size_t j = 0; j + 1 < n - p; ++j)
                if (outOfOrder(a[j], a[j + 1])) std::swap(a[j], a[j + 1]);
    }
};

// Helpers on growable lists (the name is the framework's own).
struct ListExtentions {
    // Backward shuffle: one draw fewer than the count.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        size_t m = list.size();
        while (m > 1) {
            const auto k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(m)));
            --m;
            std::swap(list[m], list[k]);
        }
    }

    // The same shuffle from a seed; the shared sequence goes on as if nothing had been drawn.
    template <class T>
    static void Shuffle(std::vector<T>& list, int seed) {
        const engine::RandomState saved = engine::Random::state();
        engine::Random::InitState(seed);
        Shuffle(list);
        engine::Random::SetState(saved);
    }

    template <class T>
    static const T& RandomItem(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    template <class T>
    static T RemoveRandom(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
        const auto k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())));
        T item = std::move(list[k]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
        return item;
    }

    template <class T>
    static void Swap(std::vector<T>& list, int i, int j) {
        std::swap(list.at(static_cast<size_t>(i)), list.at(static_cast<size_t>(j)));
    }

    template <class T>
    static void Fill(std::vector<T>& list, const T& myVar) {
        for (T& e : list) e = myVar;
    }

    // The items of `subList` appear in the list as one run, in order.
    template <class T>
    static bool ContainsSubList(const std::vector<T>& list, const std::vector<T>& subList) {
        if (subList.size() > list.size()) return false;
        for (size_t start = list.size() - subList.size() + 1; start-- > 0;) {
            size_t k = 0;
            while (k < subList.size() && list[start + k] == subList[k]) ++k;
            if (k == subList.size()) return true;
        }
        return false;
    }

    // Drops empty references and references to destroyed objects, walking from the back.
    template <class T>
    static void RemoveNull(std::vector<engine::Ref<T>>& list) {
        for (size_t i = list.size(); i-- > 0;)
            if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    template <class T>
    static void RemoveNull(std::vector<std::shared_ptr<T>>& list) {
        for (size_t i = list.size(); i-- > 0;)
            if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }

    static void Print(const std::vector<int>& list, const std::string& stringBeforeList) {
        std::string line = stringBeforeList;
        for (size_t i = 0; i < list.size(); ++i) line += (i ? ", " : "") + std::to_string(list[i]);
        engine::Log::Info("{}", line);
    }

    static float Sum(const std::vector<float>& values) {
        float s = 0.0f;
        for (float v : values) s += v;
        return s;
    }

    // NaN for an empty list.
    static float Average(const std::vector<float>& values) {
        return Sum(values) / static_cast<float>(values.size());
    }
};

struct DictionaryExtensions {
    // The key of the first entry holding `value`, or the empty key.
    template <class K, class V>
    static K KeyByValue(const std::map<K, V>& dictionary, const V& value) {
        for (const auto& [k, v] : dictionary)
            if (v == value) return k;
        return K{};
    }
};

}  // namespace Brindle::Extensions
