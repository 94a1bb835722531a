#include "hub/outbound_queue.hpp"

namespace cloverhub::hub {

bool outbound_queue::push(shared_frame frame)
{
    if (frame->size() > byte_limit_ - bytes_) return false;
    bytes_ += frame->size();
    frames_.push_back(std::move(frame));
    return true;
}

void outbound_queue::pop()
{
    bytes_ -= frames_.front()->size();
    frames_.pop_front();
}

void outbound_queue::clear()
{
    // Swapping with an empty deque gives its blocks back, which clear() need not do.
    std::deque<shared_frame>{}.swap(frames_);
    bytes_ = 0;
}

}  // namespace cloverhub::hub
