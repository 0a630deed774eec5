#include "platform/reachability/ProbeReachability.hpp"

namespace tw {

void ProbeReachability::finishCheck(int status) {
  status_ = status;
  if (handler_) {
    auto h = handler_;  // the handler may replace itself
    h();
  }
}

}  // namespace tw
