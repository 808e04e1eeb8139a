#pragma once
// An optional value kept behind one pointer: null while absent, so a record
// with many rarely used fields (a task's result, direct run, note block,
// question, assignee, origin) pays eight bytes for each instead of the whole
// value. It reads like std::optional<T> and converts to one.
//
// Copying copies the pointer and counts it (atomically); the first write
// through a copy whose value is shared gives that copy a value of its own
// (copy on write), so a change through one copy never shows in another.
// Reading through a const object never copies. Two copies holding the same
// value compare equal at once; otherwise values are compared with T's ==.
//
// Threading: like TaskItem, copies may be read on any thread; one variable is
// not written from two threads at once.

#include <QAtomicInt>
#include <QExplicitlySharedDataPointer>

#include <compare>
#include <optional>
#include <type_traits>
#include <utility>

namespace qiro {

template <typename T>
class SharedOptional {
public:
    using value_type = T;

    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(const T& value) : m_holder(new Holder(value)) {}
    SharedOptional(T&& value) : m_holder(new Holder(std::move(value))) {}
    SharedOptional(const std::optional<T>& value) : m_holder(value ? new Holder(*value) : nullptr) {}
    SharedOptional(std::optional<T>&& value) : m_holder(value ? new Holder(std::move(*value)) : nullptr) {}

    SharedOptional& operator=(std::nullopt_t) {
        m_holder.reset();
        return *this;
    }
    SharedOptional& operator=(const T& value) { return assign(T(value)); }
    SharedOptional& operator=(T&& value) { return assign(std::move(value)); }
    SharedOptional& operator=(const std::optional<T>& value) {
        if (value) return assign(T(*value));
        m_holder.reset();
        return *this;
    }
    SharedOptional& operator=(std::optional<T>&& value) {
        if (value) return assign(std::move(*value));
        m_holder.reset();
        return *this;
    }

    bool has_value() const { return m_holder; }
    explicit operator bool() const { return has_value(); }

    const T& operator*() const { return m_holder->value(); }
    const T* operator->() const { return &m_holder->value(); }
    const T& value() const {
        if (!m_holder) throw std::bad_optional_access();
        return m_holder->value();
    }
    // Writable access detaches a shared value first.
    T& operator*() { return writable(); }
    T* operator->() { return &writable(); }
    T& value() {
        if (!m_holder) throw std::bad_optional_access();
        return writable();
    }

    template <typename U>
    T value_or(U&& fallback) const {
        return m_holder ? m_holder->value() : static_cast<T>(std::forward<U>(fallback));
    }

    void reset() { m_holder.reset(); }
    template <typename... Args>
    T& emplace(Args&&... args) {
        m_holder = new Holder(T(std::forward<Args>(args)...));
        return m_holder->value();
    }

    std::optional<T> toOptional() const { return m_holder ? std::optional<T>(m_holder->value()) : std::nullopt; }
    operator std::optional<T>() const { return toOptional(); }

    // Whether both hold the very same value (for tests and cheap checks).
    bool sharesValueWith(const SharedOptional& other) const { return m_holder == other.m_holder; }

    friend bool operator==(const SharedOptional& a, const SharedOptional& b) {
        if (a.m_holder == b.m_holder) return true;
        if (!a.m_holder || !b.m_holder) return false;
        return a.m_holder->value() == b.m_holder->value();
    }
    friend bool operator==(const SharedOptional& a, std::nullopt_t) { return !a.m_holder; }
    friend bool operator==(const SharedOptional& a, const std::optional<T>& b) {
        if (!a.m_holder || !b) return !a.m_holder && !b;
        return a.m_holder->value() == *b;
    }
    template <typename U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, SharedOptional> &&
                 !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>> &&
                 !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t>)
    friend bool operator==(const SharedOptional& a, const U& b) {
        return a.m_holder && a.m_holder->value() == b;
    }

private:
    // The value and its count. For a class value the holder derives from it,
    // so the count sits in the value's tail padding where it has some (a due's
    // holder is 40 bytes instead of 48, one malloc size class smaller).
    static constexpr bool kValueAsBase = std::is_class_v<T> && !std::is_final_v<T>;
    struct HolderBase : T {
        explicit HolderBase(const T& v) : T(v) {}
        explicit HolderBase(T&& v) : T(std::move(v)) {}
        T& value() { return *this; }
        const T& value() const { return *this; }
        mutable QAtomicInt ref = 0;  // after T's members, in its tail padding
    };
    struct HolderMember {
        explicit HolderMember(const T& v) : held(v) {}
        explicit HolderMember(T&& v) : held(std::move(v)) {}
        T& value() { return held; }
        const T& value() const { return held; }
        mutable QAtomicInt ref = 0;
        T held;
    };
    struct Holder : std::conditional_t<kValueAsBase, HolderBase, HolderMember> {
        using Base = std::conditional_t<kValueAsBase, HolderBase, HolderMember>;
        explicit Holder(const T& v) : Base(v) {}
        // Out of line: inlined into a caller that moves a temporary holding an
        // empty std::optional, GCC 12 warns (falsely) that it reads it uninitialised.
        [[gnu::noinline]] explicit Holder(T&& v) : Base(std::move(v)) {}
        // A copy (detaching) starts uncounted, like QSharedData's.
        Holder(const Holder& other) : Base(other.value()) {}
        Holder& operator=(const Holder&) = delete;
    };

    // Out of line for the same reason as Holder(T&&).
    [[gnu::noinline]] SharedOptional& assign(T&& value) {
        if (m_holder && m_holder->ref.loadRelaxed() == 1)
            m_holder->value() = std::move(value);  // not shared: reuse the allocation
        else
            m_holder = new Holder(std::move(value));
        return *this;
    }
    T& writable() {
        m_holder.detach();  // copies only while another holder shares the value
        return m_holder->value();
    }

    QExplicitlySharedDataPointer<Holder> m_holder;
};

}  // namespace qiro
