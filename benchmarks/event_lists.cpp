// A firing of an event list to 100 listeners against 100 virtual calls of the same work,
// the cost a list adds over calling the listeners directly. Each listener is its own
// object, as screens and items are.

#include "Framework/core/events/EventList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kListeners = 100;

struct Listener {
    void onValue(int value) { total += value; }
    void onText(std::string text) { total += static_cast<long>(text.size()); }
    long total = 0;
};

struct VirtualListener {
    virtual ~VirtualListener() = default;
    virtual void onValue(int value) = 0;
};

// Two kinds, interleaved, so that the calls stay indirect as the list's are.
struct CountingListener : VirtualListener {
    void onValue(int value) override { total += value; }
    long total = 0;
};
struct DoublingListener : VirtualListener {
    void onValue(int value) override { total += 2 * value; }
    long total = 0;
};

void FireTo100Listeners(benchmark::State& state) {
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<zor::EventConnection> connections;
    zor::EventList<int> list;
    for (int i = 0; i < kListeners; ++i) {
        listeners.push_back(std::make_unique<Listener>());
        connections.push_back(list.connect(listeners.back().get(), &Listener::onValue));
    }
    int value = 1;
    for (auto _ : state) {
        list.fire(value);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front()->total);
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(FireTo100Listeners);

void Call100Virtuals(benchmark::State& state) {
    std::vector<std::unique_ptr<VirtualListener>> listeners;
    for (int i = 0; i < kListeners; ++i) {
        if (i % 2 == 0) {
            listeners.push_back(std::make_unique<CountingListener>());
        } else {
            listeners.push_back(std::make_unique<DoublingListener>());
        }
    }
    benchmark::DoNotOptimize(listeners.data());
    int value = 1;
    for (auto _ : state) {
        for (const auto& listener : listeners) listener->onValue(value);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(Call100Virtuals);

// A text argument is copied afresh for each listener.
void FireTextTo100Listeners(benchmark::State& state) {
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<zor::EventConnection> connections;
    zor::EventList<std::string> list;
    for (int i = 0; i < kListeners; ++i) {
        listeners.push_back(std::make_unique<Listener>());
        connections.push_back(list.connect(listeners.back().get(), &Listener::onText));
    }
    const std::string text = "settings.music_volume";
    for (auto _ : state) {
        list.fire(text);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front()->total);
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(FireTextTo100Listeners);

} // namespace
