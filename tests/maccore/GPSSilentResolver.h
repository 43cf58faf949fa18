#pragma once
// A host resolver that does not answer until the test lets it (or, so that
// nothing hangs for good, until a limit far beyond any wait of the program),
// as getaddrinfo does with a DNS server that never answers. It owns its state:
// the look-up helpers it runs on may outlive the test.
#include "GPSHostLookup.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <string>

struct GPSSilentResolver {
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<int> calls{0};
    };
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();

    GPSHostResolver resolver() const {
        return [gate = gate](const std::string&, std::uint16_t) {
            gate->calls.fetch_add(1);
            std::unique_lock lock(gate->mutex);
            gate->opened.wait_for(lock, std::chrono::seconds(10), [&] { return gate->open; });
            return GPSHostAddresses{EAI_AGAIN, {}};
        };
    }
    int calls() const { return gate->calls.load(); }
    ~GPSSilentResolver() {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
        gate->opened.notify_all();
    }
};
