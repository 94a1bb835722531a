#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace cloverhub::hub {

/// A framed message that may be queued for many connections at once; a fan-out builds it once.
using shared_frame = std::shared_ptr<const std::string>;

/// The frames waiting to be written to one client, bounded by the bytes they hold rather than
/// their number, since one frame may be a few bytes or many kilobytes.
class outbound_queue {
public:
    /// An empty queue that holds at most byte_limit bytes of frames.
    explicit outbound_queue(std::size_t byte_limit) : byte_limit_(byte_limit) {}

    /// Adds a frame at the back; refused (false, queue unchanged) when it would pass the limit.
    [[nodiscard]] bool push(shared_frame frame);

    /// The oldest frame; the queue must not be empty.
    [[nodiscard]] const shared_frame& front() const { return frames_.front(); }

    /// Removes the oldest frame; the queue must not be empty.
    void pop();

    /// Forgets every frame.
    void clear();

    [[nodiscard]] bool empty() const { return frames_.empty(); }
    [[nodiscard]] std::size_t size() const { return frames_.size(); }

    /// Bytes of the frames held.
    [[nodiscard]] std::size_t bytes() const { return bytes_; }

private:
    std::size_t byte_limit_;
    std::size_t bytes_ = 0;
    std::deque<shared_frame> frames_;
};

}  // namespace cloverhub::hub
