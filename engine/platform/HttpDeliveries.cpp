/*
 * Ties each answer to the generation its request was sent in, and drops it once that generation is
 * over. sent() hands the number out, deliver() runs prepare on the calling thread and posts the
 * callback to the main-thread queue, and forget() makes all earlier numbers stale. The mutex
 * guards both counters and is not held while prepare or a callback runs.
 */
#include "engine/platform/HttpDeliveries.h"

#include "engine/base/MainThreadQueue.h"

#include <utility>

namespace engine {

HttpDeliveries::HttpDeliveries() {
    // Constructed first, the queue is destroyed after any client that
    // static destruction shuts down, so a last answer can still be posted.
    MainThreadQueue::getInstance();
}

unsigned HttpDeliveries::sent() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++outstanding_;
    return generation_;
}

void HttpDeliveries::deliver(unsigned sentIn, HttpRequest request, HttpResponse response) {
    if (!isCurrent(sentIn)) return;
    if (request.prepare) request.prepare(response);
    if (!request.callback) {
        answered(sentIn);
        return;
    }
    MainThreadQueue::getInstance().post([alive = weak_from_this(), sentIn,
                                         callback = std::move(request.callback),
                                         response = std::move(response)] {
        const auto deliveries = alive.lock();
        // Checked again because forget() may have run while the task waited in the queue.
        if (!deliveries || !deliveries->isCurrent(sentIn)) return;
        deliveries->answered(sentIn);
        callback(response);
    });
}

void HttpDeliveries::forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    outstanding_ = 0;
}

bool HttpDeliveries::isCurrent(unsigned sentIn) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_ == sentIn;
}

bool HttpDeliveries::hasOutstanding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return outstanding_ > 0;
}

void HttpDeliveries::answered(unsigned sentIn) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Compared under the same lock as the decrement: a forget() just before must not let an old
    // answer lower the new generation's count.
    if (generation_ == sentIn && outstanding_ > 0) --outstanding_;
}

} // namespace engine
