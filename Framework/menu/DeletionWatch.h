#pragma once
// Tells a member function whether its object outlived a call that may delete it, such as
// firing a list whose listener is allowed to delete the announcer (an owner deletes its
// menu from the menu's outroFinished listener).
//
//     const DeletionWatch::Witness alive = m_deletionWatch.witness();
//     stateEnded.fire(name, false);
//     if (alive.deleted()) return;  // touch no member any more
//
// Main thread only, as the lists are.

#include <memory>

namespace zor {

class DeletionWatch {
public:
    class Witness {
    public:
        bool deleted() const { return m_token.expired(); }

    private:
        friend class DeletionWatch;
        explicit Witness(const std::shared_ptr<const bool>& token) : m_token(token) {}

        std::weak_ptr<const bool> m_token;
    };

    DeletionWatch() = default;
    DeletionWatch(const DeletionWatch&) = delete;
    DeletionWatch& operator=(const DeletionWatch&) = delete;

    Witness witness() const { return Witness(m_token); }

private:
    std::shared_ptr<const bool> m_token = std::make_shared<const bool>(true);
};

} // namespace zor
