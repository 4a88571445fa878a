#include "game/core/pool_reserve.h"

#include "game/core/pools.h"

namespace game {

void PoolReserve::Fill() const {
    for (const PoolSize& p : pools) {
        PooledComponent* templ = p.pooled.get();
        if (!templ || p.count <= 0) continue;
        Pool::ReservePool(templ, p.count);
    }
}

}  // namespace game
