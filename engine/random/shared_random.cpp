/*
 * Creates the shared generator on the first call and returns that same object afterwards.
 */
#include "engine/random/shared_random.hpp"

namespace Velmora::Engine {

RandomGenerator& SharedRandom::Generator() {
    static RandomGenerator generator(0);
    return generator;
}

}  // namespace Velmora::Engine
