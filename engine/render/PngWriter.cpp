/*
 * Runs each save as a job on its own thread: the picture goes to a ".part" file, which is renamed
 * to the final path, and the result is posted to the main-thread queue. When no thread can be
 * started, the job runs on the calling thread before writeAsync returns.
 */
#include "engine/render/PngWriter.h"

#include "engine/base/MainThreadQueue.h"

#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {

namespace {

class Workers {
public:
    ~Workers() { joinAll(); }

    void start(std::function<void()> work) {
        // Shared so that the work survives a failed thread start and can still be run here, after
        // the lock is released.
        auto shared = std::make_shared<std::function<void()>>(std::move(work));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            try {
                threads_.emplace_back([shared] { (*shared)(); });
                return;
            } catch (const std::system_error&) {
                // No thread to be had (a browser): written here instead.
            }
        }
        (*shared)();
    }

    void joinAll() {
        // The list is emptied under the lock but joined outside it, so start is not blocked while
        // workers finish.
        std::list<std::thread> running;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running.swap(threads_);
        }
        for (std::thread& thread : running) thread.join();
    }

private:
    std::mutex mutex_;
    // Finished threads stay here until joinAll, since destroying a joinable std::thread ends the
    // program.
    std::list<std::thread> threads_;
};

Workers& workers() {
    static Workers instance;
    return instance;
}

} // namespace

void PngWriter::writeAsync(Image image, std::string fullPath, std::function<void(bool success)> done) {
    workers().start(
        [image = std::move(image), fullPath = std::move(fullPath), done = std::move(done)]() mutable {
            const std::string temporary = fullPath + ".part";
            bool saved = image.savePng(temporary);
            if (saved && std::rename(temporary.c_str(), fullPath.c_str()) != 0) saved = false;
            if (!saved) std::remove(temporary.c_str());
            MainThreadQueue::getInstance().post([done = std::move(done), saved] {
                if (done) done(saved);
            });
            Image::releaseThreadState();
        });
}

void PngWriter::waitForAll() { workers().joinAll(); }

} // namespace engine
