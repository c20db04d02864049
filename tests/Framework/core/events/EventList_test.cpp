/*
 * Tests EventList, whose listener nodes are fired newest first, together with EventConnection, a
 * copyable and movable handle whose holds keep a node connected. Releasing the last hold only
 * marks the node dead; a later firing unlinks and frees it, and once the list is gone the last
 * handle frees it instead. The cases cover callbacks that release themselves or their neighbours,
 * connect new listeners, destroy the owning list, throw or fire again, and the process-wide count
 * of live nodes. The fixture's listeners capture a shared token whose weak pointer shows exactly
 * when a node's callable has been freed.
 */
#include "Framework/core/events/EventList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zor {
namespace {

// Listeners record their name when called. Each listener's callable owns a
// token, so a node's freeing shows as its token expiring.
class EventListTest : public ::testing::Test {
protected:
    EventConnection listen(EventList<>& list, const std::string& name,
                           std::function<void()> during = {}) {
        // The callable holds the only strong reference to the token; tokens keeps a weak one, so
        // expiry means the callable was destroyed.
        auto token = std::make_shared<int>(0);
        // A reused name would overwrite its entry, so every test gives each listener its own name.
        tokens[name] = token;
        // The pointer given to connect is passed back as the callable's first argument on every
        // call.
        return list.connect(this, [name, token, during](EventListTest* self) {
            self->calls.push_back(name);
            // The extra action runs after the name is recorded, so whatever it does happens after
            // this listener's call shows in calls.
            if (during)
                during();
        });
    }
    EventConnection listen(const std::string& name, std::function<void()> during = {}) {
        return listen(list, name, std::move(during));
    }

    // at throws for a name that was never listened, so a misspelt name fails loudly.
    bool freed(const std::string& name) const { return tokens.at(name).expired(); }

    std::vector<std::string> fire() {
        // Cleared first, so the result holds only this firing's calls; nested firings started from
        // a callback append to the same vector.
        calls.clear();
        list.fireNoArgs();
        return calls;
    }

    using Names = std::vector<std::string>;

    EventList<> list;
    std::vector<std::string> calls;
    std::map<std::string, std::weak_ptr<int>> tokens;
};

TEST_F(EventListTest, FiresNewestFirstAndAnEmptyListDoesNothing) {
    EXPECT_EQ(fire(), Names{});
    EventConnection a = listen("A");
    EventConnection b = listen("B");
    EventConnection c = listen("C");
    // Firing again gives the same order: firing neither reorders nor consumes listeners.
    EXPECT_EQ(fire(), (Names{"C", "B", "A"}));
    EXPECT_EQ(fire(), (Names{"C", "B", "A"}));
}

TEST_F(EventListTest, AReleasedListenerIsSkippedAndFreedLazilyByTheNextFiring) {
    EventConnection a = listen("A");
    EventConnection b = listen("B");
    EventConnection c = listen("C");
    // B's handle is its only hold, so this leaves the node dead yet still linked until the next
    // firing.
    b.release();
    EXPECT_FALSE(freed("B")) << "a disconnection must not walk the list";
    EXPECT_EQ(list.linkedCount(), 3u) << "the dead node stays linked until the next firing";
    EXPECT_EQ(list.connectedCount(), 2u) << "but is no longer connected";
    EXPECT_EQ(fire(), (Names{"C", "A"}));
    EXPECT_TRUE(freed("B"));
    EXPECT_EQ(list.linkedCount(), 2u);

    // Dead nodes at the head and at the tail are unlinked as well.
    c.release();
    a.release();
    EXPECT_EQ(fire(), Names{});
    EXPECT_TRUE(freed("A"));
    EXPECT_TRUE(freed("C"));
    EXPECT_TRUE(list.empty());
}

TEST_F(EventListTest, AListenerReleasingItselfFinishesItsCallAndTheFiringGoesOn) {
    EventConnection a = listen("A");
    EventConnection b;
    // Assigned after construction so that the lambda refers to the handle that holds B and
    // releases B from inside its own call.
    b = listen("B", [&b] { b.release(); });
    EventConnection c = listen("C");

    // B's call still completes and A is still reached, so releasing the node being called does not
    // end the walk.
    EXPECT_EQ(fire(), (Names{"C", "B", "A"}));
    EXPECT_FALSE(freed("B")) << "freed by the following firing, not during its own call";
    EXPECT_EQ(fire(), (Names{"C", "A"}));
    EXPECT_TRUE(freed("B"));
}

TEST_F(EventListTest, AListenerConnectedDuringAFiringIsCalledFirstInTheNextOne) {
    EventConnection d;
    EventConnection a = listen("A");
    EventConnection b = listen("B", [&] {
        // The guard connects D only during the first firing; D goes in at the head, which that
        // walk has already passed.
        if (!d)
            d = listen("D");
    });
    EventConnection c = listen("C");

    EXPECT_EQ(fire(), (Names{"C", "B", "A"}));
    EXPECT_EQ(fire(), (Names{"D", "C", "B", "A"}));
}

TEST_F(EventListTest, AListenerReleasedByAnEarlierCallbackIsNotCalled) {
    EventConnection a = listen("A");
    EventConnection b = listen("B");
    EventConnection c = listen("C", [&b] { b.release(); });

    // C runs before B and releases it, so B is skipped and, as the check below shows, freed within
    // the same firing.
    EXPECT_EQ(fire(), (Names{"C", "A"}));
    EXPECT_TRUE(freed("B"));
}

TEST_F(EventListTest, ListenersReleasingEachOtherAroundTheCurrentNode) {
    // B drops its neighbours on both sides while it is being called.
    EventConnection a;
    EventConnection c;
    a = listen("A");
    EventConnection b = listen("B", [&] {
        a.release();
        c.release();
    });
    c = listen("C");

    // A, still ahead of the walk, is skipped and freed now; C was already called, so it is no
    // longer called in the next firing and is freed by then.
    EXPECT_EQ(fire(), (Names{"C", "B"}));
    EXPECT_TRUE(freed("A"));
    EXPECT_EQ(fire(), Names{"B"});
    EXPECT_TRUE(freed("C"));
}

struct Owner {
    EventList<> changed;
};

TEST_F(EventListTest, DestroyingTheOwnerFromACallbackStopsTheFiring) {
    auto owner = std::make_unique<Owner>();
    EventConnection a = listen(owner->changed, "A");
    // Resetting owner destroys the list while it is firing, so A, still ahead of the walk, is
    // never called.
    EventConnection b = listen(owner->changed, "B", [&owner] { owner.reset(); });
    EventConnection c = listen(owner->changed, "C");

    owner->changed.fireNoArgs();
    EXPECT_EQ(calls, (Names{"C", "B"}));
    for (const char* name : {"A", "B", "C"})
        EXPECT_FALSE(freed(name)) << name << " is still held by its connection";

    // With the list gone, each handle's release frees its own node at once.
    b.release();
    EXPECT_TRUE(freed("B"));
    a.release();
    c.release();
    EXPECT_TRUE(freed("A"));
    EXPECT_TRUE(freed("C"));
}

TEST_F(EventListTest, ACallbackThatReleasesItselfAndDestroysTheOwnerFreesItsNodeOnReturn) {
    auto owner = std::make_unique<Owner>();
    EventConnection a = listen(owner->changed, "A");
    EventConnection b;
    b = listen(owner->changed, "B", [&] {
        b.release();
        // After its own release, the firing's hold is the only one left on B, so B is freed when
        // the call returns, while A stays with its handle.
        owner.reset();
        EXPECT_FALSE(freed("B")) << "the firing still holds the node being called";
    });

    owner->changed.fireNoArgs();
    EXPECT_EQ(calls, Names{"B"});
    EXPECT_TRUE(freed("B"));
    EXPECT_FALSE(freed("A"));
}

TEST_F(EventListTest, DestroyingAListWithHeldListenersLeavesEachNodeToItsLastHolder) {
    auto owner = std::make_unique<Owner>();
    EventConnection a = listen(owner->changed, "A");
    EventConnection b = listen(owner->changed, "B");
    EventConnection bCopy = b;
    EventConnection dead = listen(owner->changed, "Dead");
    dead.release();

    // Destroying the list frees only the dead node; nodes still held by handles live on.
    owner.reset();
    EXPECT_TRUE(freed("Dead")) << "nobody held it, so the list freed it";
    EXPECT_FALSE(freed("A"));

    // A copy made after the list is gone is empty although a still holds the node, so releasing
    // the copy leaves A alone.
    EventConnection copyAfterTheListWentAway = a;
    EXPECT_FALSE(copyAfterTheListWentAway);
    copyAfterTheListWentAway.release();
    EXPECT_FALSE(freed("A")) << "releasing an empty copy changes nothing";
    a.release();
    EXPECT_TRUE(freed("A"));

    // b and bCopy are two holds on B, so only the second release frees it.
    b.release();
    EXPECT_FALSE(freed("B")) << "the copy still holds it";
    bCopy.release();
    EXPECT_TRUE(freed("B"));
}

// The process-wide count follows the nodes themselves: a released node counts until
// it is freed, by the list's next firing or, once the list is gone, by its last holder.
TEST_F(EventListTest, TheLiveCountFollowsEveryNodeUntilItIsFreed) {
    // The count is process-wide, so each check is relative to the value at the start.
    const std::size_t before = EventListener::liveCount();
    EventConnection a = listen("A");
    auto owner = std::make_unique<Owner>();
    EventConnection b = listen(owner->changed, "B");
    EXPECT_EQ(EventListener::liveCount(), before + 2);

    a.release();
    // A is released yet still linked, so it still counts until a firing frees it.
    EXPECT_EQ(EventListener::liveCount(), before + 2) << "dead, not yet freed";
    fire();
    EXPECT_EQ(EventListener::liveCount(), before + 1);

    owner.reset();
    EXPECT_EQ(EventListener::liveCount(), before + 1) << "the handle still holds it";
    b.release();
    // With the list already gone, releasing the last handle frees B and brings the count back.
    EXPECT_EQ(EventListener::liveCount(), before);
}

TEST_F(EventListTest, CopiesHoldTheListenerAndCopiesOfReleasedHandlesAreEmpty) {
    EventConnection a = listen("A");
    // The copy adds a hold, so A stays connected after the original handle is released.
    EventConnection copy(a);
    EXPECT_TRUE(copy);
    a.release();
    EXPECT_FALSE(a);
    EXPECT_EQ(fire(), Names{"A"}) << "the copy keeps it connected";

    // Copying an empty handle gives another empty one.
    EventConnection copyOfReleased(a);
    EXPECT_FALSE(copyOfReleased);

    // Releasing twice must not drop the copy's hold.
    a.release();
    EXPECT_EQ(fire(), Names{"A"});

    // Assigning over a handle releases what it held.
    copy = copyOfReleased;
    EXPECT_EQ(fire(), Names{});
    EXPECT_TRUE(freed("A"));
}

TEST_F(EventListTest, MovingAHandleTransfersItsHoldAndAMoveAssignmentReleasesTheOldOne) {
    EventConnection a = listen("A");
    // Moving leaves the source empty and keeps the hold, so A is still called.
    EventConnection moved(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(fire(), Names{"A"});

    EventConnection b = listen("B");
    // Move-assigning releases moved's old hold on A, so the next firing calls only B and frees A.
    moved = std::move(b);
    EXPECT_EQ(fire(), Names{"B"});
    EXPECT_TRUE(freed("A"));

    std::vector<EventConnection> kept;
    kept.push_back(std::move(moved));
    // The second push_back may reallocate and move the first handle again; B must still be called
    // after that.
    kept.push_back(listen("C"));
    EXPECT_EQ(fire(), (Names{"C", "B"}));
    // Destroying the handles releases every hold, so the next firing unlinks all nodes and leaves
    // the list empty.
    kept.clear();
    EXPECT_EQ(fire(), Names{});
    EXPECT_TRUE(list.empty());
}

TEST_F(EventListTest, AThrowingCallbackLeavesTheFiringAndTheListStaysConsistent) {
    bool raise = true;
    EventConnection a = listen("A");
    EventConnection b = listen("B", [&raise] {
        if (raise)
            throw std::runtime_error("listener failed");
    });
    EventConnection c = listen("C");

    calls.clear();
    // The exception leaves fireNoArgs, so A, after B in the walk, is not called.
    EXPECT_THROW(list.fireNoArgs(), std::runtime_error);
    EXPECT_EQ(calls, (Names{"C", "B"}));

    raise = false;
    EXPECT_EQ(fire(), (Names{"C", "B", "A"}));
    b.release();
    EXPECT_EQ(fire(), (Names{"C", "A"}));
    // Releasing B and firing again must free it, which shows the aborted firing gave up its hold
    // on the node it was calling.
    EXPECT_TRUE(freed("B")) << "the throw must not leave the firing's hold behind";
}

TEST_F(EventListTest, AThrowingCallbackThatDestroyedTheOwnerFreesItsReleasedNode) {
    auto owner = std::make_unique<Owner>();
    EventConnection b;
    b = listen(owner->changed, "B", [&] {
        b.release();
        owner.reset();
        throw std::runtime_error("gone");
    });
    EXPECT_THROW(owner->changed.fireNoArgs(), std::runtime_error);
    // The node is freed during unwinding, since the list that would have freed it on a later
    // firing is gone.
    EXPECT_TRUE(freed("B"));
}

TEST_F(EventListTest, FiringAgainFromInsideACallback) {
    int depth = 0;
    EventConnection a = listen("A");
    EventConnection b;
    b = listen("B", [&] {
        if (depth++ == 0) {
            b.release();
            list.fireNoArgs();
        }
    });
    EventConnection c = listen("C");

    // Outer firing: C, then B, which releases itself and fires again; inner firing: C, B (depth is
    // now 1, so no further nesting), A; then the outer firing resumes with A.
    EXPECT_EQ(fire(), (Names{"C", "B", "C", "B", "A", "A"}));
    // B was released, so from now on only C and A are called and B's node is freed.
    EXPECT_EQ(fire(), (Names{"C", "A"}));
    EXPECT_TRUE(freed("B"));
}

TEST_F(EventListTest, AnInnerFiringMayFreeTheNodeAfterTheCurrentOne) {
    bool again = true;
    EventConnection a = listen("A");
    EventConnection b = listen("B");
    EventConnection c = listen("C", [&] {
        if (std::exchange(again, false)) {
            b.release();
            list.fireNoArgs(); // unlinks and frees B while C is being called
        }
    });

    // Outer C releases B and fires again: inner C (again is now false), B skipped and freed, A;
    // the outer walk must still reach A although its next node, B, is gone.
    EXPECT_EQ(fire(), (Names{"C", "C", "A", "A"}));
    EXPECT_TRUE(freed("B"));
}

TEST(EventListArguments, CallbacksGetTheArgumentsAndTheirOwnCopyOfByValueText) {
    EventList<std::string, int> renamed;
    std::vector<std::string> seen;
    // text is taken by value, so each callback appends "!" to its own copy: both produce "lamp!3",
    // never "lamp!!3".
    auto edit = [](std::vector<std::string>* out, std::string text, int n) {
        text += "!";
        out->push_back(text + std::to_string(n));
    };
    EventConnection first = renamed.connect(&seen, edit);
    EventConnection second = renamed.connect(&seen, edit);

    renamed.fire("lamp", 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"lamp!3", "lamp!3"}));
}

class Gauge {
public:
    void onLevel(int level) { levels.push_back(level); }
    void onReset() { ++resets; }

    std::vector<int> levels;
    int resets = 0;
};

TEST(EventListArguments, MemberFunctionsAndFreeFunctionsTakingTheUser) {
    EventList<int> level;
    EventList<> reset;
    Gauge gauge;
    std::vector<EventConnection> connections;
    connections.push_back(level.connect(&gauge, &Gauge::onLevel));
    connections.push_back(reset.connect(&gauge, &Gauge::onReset));
    // A plain function taking the user pointer first works as well as a member function.
    void (*twice)(Gauge*, int) = [](Gauge* g, int n) { g->levels.push_back(2 * n); };
    connections.push_back(level.connect(&gauge, twice));

    level.fire(21);
    reset.fireNoArgs();
    // Newest first: twice runs before onLevel, so 21 gives 42 and then 21.
    EXPECT_EQ(gauge.levels, (std::vector<int>{42, 21}));
    EXPECT_EQ(gauge.resets, 1);

    // Destroying the handles disconnects every listener, so firing with 5 adds nothing.
    connections.clear();
    level.fire(5);
    EXPECT_EQ(gauge.levels.size(), 2u);
}

} // namespace
} // namespace zor
