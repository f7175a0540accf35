#include "model/ArrangementIdMap.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <unordered_map>
#include <vector>

using namespace glimmerkey::model;

namespace
{
/** The plain form of the map's rules (one node map, one id set), to check the flat one against. */
class ReferenceIdMap
{
public:
    void beginPass (int scope)
    {
        ++pass;
        currentScope = scope;
    }

    int idFor (int clip, int passIndex, int note)
    {
        auto [it, inserted] = ids.try_emplace (Key { clip, passIndex, note });
        if (inserted && idsInUse >= (size_t) ArrangementIdMap::highestId)
        {
            it->second.id = 0;
        }
        else if (inserted)
        {
            while (inUse[(size_t) nextId])
                nextId = nextId >= ArrangementIdMap::highestId ? 1 : nextId + 1;
            it->second.id = nextId;
            inUse[(size_t) nextId] = 1;
            ++idsInUse;
            nextId = nextId >= ArrangementIdMap::highestId ? 1 : nextId + 1;
        }
        it->second.scope = currentScope;
        it->second.pass = pass;
        return it->second.id;
    }

    void endPass()
    {
        for (auto it = ids.begin(); it != ids.end();)
        {
            if (it->second.scope == currentScope && it->second.pass != pass)
            {
                if (it->second.id != 0)
                {
                    inUse[(size_t) it->second.id] = 0;
                    --idsInUse;
                }
                it = ids.erase (it);
            }
            else
            {
                ++it;
            }
        }
    }

    size_t size() const { return ids.size(); }
    int nextPlaybackId() const { return nextId; }

private:
    using Key = std::tuple<int, int, int>;
    struct KeyHash
    {
        size_t operator() (const Key& k) const
        {
            const auto bits = [] (int v) { return (uint64_t) (uint32_t) v; };
            return std::hash<uint64_t>() ((bits (std::get<0> (k)) << 40) ^ (bits (std::get<1> (k)) << 20) ^ bits (std::get<2> (k)));
        }
    };
    struct Entry
    {
        int id = 0, scope = 0;
        uint64_t pass = 0;
    };
    std::unordered_map<Key, Entry, KeyHash> ids;
    /** The ids in use, one flag per id: a node set of half a million ids costs the wrap test
        far more than the map it checks. A byte per flag, as packed bits are read through a proxy
        that costs an unoptimised build several calls per look at the wrap's scan. */
    std::vector<char> inUse = std::vector<char> ((size_t) ArrangementIdMap::highestId + 1, 0);
    size_t idsInUse = 0;
    int nextId = 1;
    uint64_t pass = 0;
    int currentScope = 0;
};

struct Key
{
    int clip, pass, note;
};

/** Runs the same passes through both maps; every id, size and next id must agree. */
void expectSamePass (ArrangementIdMap& map, ReferenceIdMap& reference, ArrangementIdMap::Scope scope, const std::vector<Key>& keys)
{
    map.beginPass (scope);
    reference.beginPass (scope);
    for (const auto& k : keys)
        ASSERT_EQ (map.idFor (k.clip, k.pass, k.note), reference.idFor (k.clip, k.pass, k.note));
    map.endPass();
    reference.endPass();
    ASSERT_EQ (map.size(), reference.size());
    ASSERT_EQ (map.nextPlaybackId(), reference.nextPlaybackId());
}
} // namespace

TEST (ArrangementIdMap, RandomRebuildsAgreeWithThePlainRules)
{
    // Rebuilds that repeat the keys of the last one in order, drop some, add some, reorder them,
    // repeat a key within a pass, and interleave the three scopes.
    std::mt19937 random (77);
    ArrangementIdMap map;
    ReferenceIdMap reference;
    std::vector<Key> lastKeys[3];
    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE (round);
        const auto scope = (ArrangementIdMap::Scope) (random() % 3);
        auto keys = lastKeys[scope];
        switch (random() % 5)
        {
            case 0: // unchanged
                break;
            case 1: // some dropped
                for (size_t i = 0; i < keys.size();)
                    if (random() % 4 == 0)
                        keys.erase (keys.begin() + (long) i);
                    else
                        ++i;
                break;
            case 2: // some added anywhere, some repeated
                for (int i = 0, n = (int) (random() % 400); i < n; ++i)
                {
                    const Key k { (int) (random() % 64) - 1, (int) (random() % 8), (int) (random() % 300) };
                    keys.insert (keys.begin() + (long) (keys.empty() ? 0 : random() % keys.size()), k);
                }
                break;
            case 3: // reordered
                std::shuffle (keys.begin(), keys.end(), random);
                break;
            default: // everything new
                keys.clear();
                for (int i = 0, n = (int) (random() % 3000); i < n; ++i)
                    keys.push_back ({ (int) (random() % 1000), (int) (random() % 512), (int) (random() % 5000) });
                break;
        }
        expectSamePass (map, reference, scope, keys);
        lastKeys[scope] = keys;
    }
}

TEST (ArrangementIdMap, WrapsPastIdsInUseAndRunsOutCleanly)
{
    ArrangementIdMap map;
    ReferenceIdMap reference;
    std::vector<Key> kept;
    for (int i = 0; i < 1000; ++i)
        kept.push_back ({ 1, 0, i });
    expectSamePass (map, reference, ArrangementIdMap::noteClips, kept);

    // Another scope churns through more ids than exist: the counter wraps and skips the kept ones.
    for (int round = 0; round < 12; ++round)
    {
        std::vector<Key> churn;
        for (int i = 0; i < 50000; ++i)
            churn.push_back ({ 2, round, i });
        expectSamePass (map, reference, ArrangementIdMap::triggerClips, churn);
    }
    map.beginPass (ArrangementIdMap::noteClips);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ (map.idFor (1, 0, i), i + 1); // kept keys kept their ids through the wrap
    map.endPass();

    // Every id taken: further keys get 0, and ids come back once keys go.
    std::vector<Key> all;
    for (int i = 0; i < ArrangementIdMap::highestId; ++i)
        all.push_back ({ 3, 0, i });
    expectSamePass (map, reference, ArrangementIdMap::boundPattern, all);
    map.beginPass (ArrangementIdMap::boundPattern);
    reference.beginPass (ArrangementIdMap::boundPattern);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (map.idFor (4, 0, i), 0);
    for (int i = 0; i < 5; ++i)
        reference.idFor (4, 0, i);
    map.endPass();
    reference.endPass();
    expectSamePass (map, reference, ArrangementIdMap::boundPattern, { { 5, 0, 0 } });
    map.beginPass (ArrangementIdMap::boundPattern);
    EXPECT_NE (map.idFor (5, 0, 0), 0);
    map.endPass();
}
