#pragma once
// A program-wide value set aside for the life of the object and put back afterwards, so
// that a test may change it, or start from a value of its own, without a later test
// finding the change:
//
//     test::ScopedValue<StateFactoryMap> factories(stateFactories(), {});  // none for now

#include <utility>

namespace zor::test {

template <class T>
class ScopedValue {
public:
    // Keeps a copy of the value as it is.
    explicit ScopedValue(T& value) : m_value(value), m_saved(value) {}
    // The value is `replacement` until the object goes.
    ScopedValue(T& value, T replacement) : m_value(value), m_saved(std::exchange(value, std::move(replacement))) {}
    ~ScopedValue() { m_value = std::move(m_saved); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_value;
    T m_saved;
};

} // namespace zor::test
