#include "core/cmcHash.h"

#include <cstdlib>
#include <cstring>

#include "platform/Fatal.h"

template <typename V>
cmcHashTable<V>::cmcHashTable(uint32_t bucketCount, const char* overlapMessage)
    : BucketCount(bucketCount ? bucketCount : 1031),
      Buckets(new Node*[BucketCount]()),
      m_overlapMessage(overlapMessage)
{
}

template <typename V>
cmcHashTable<V>::~cmcHashTable()
{
    for (uint32_t i = 0; i < BucketCount; ++i) {
        Node* node = Buckets[i];
        while (node) {
            Node* next = node->Next;
            std::free(node->Key);
            delete node;
            node = next;
        }
    }
    delete[] Buckets;
}

template <typename V>
uint32_t cmcHashTable<V>::Hash(const char* key) const
{
    uint32_t shift = BucketCount / 2;
    uint32_t h = 0;
    for (const char* p = key; *p; ++p) {
        auto c = static_cast<int32_t>(static_cast<signed char>(*p));
        h = 2 * h + shift + static_cast<uint32_t>(c);
        if (static_cast<unsigned char>(p[1]) & 1) {
            shift /= 2;
            if (shift == 0)
                shift = BucketCount / 2;
        }
    }
    return h % BucketCount;
}

template <typename V>
typename cmcHashTable<V>::Node* cmcHashTable<V>::Find(const char* key) const
{
    for (Node* node = Buckets[Hash(key)]; node; node = node->Next)
        if (std::strcmp(node->Key, key) == 0)
            return node;
    return nullptr;
}

template <typename V>
void cmcHashTable<V>::Insert(const char* key, V value)
{
    if (Find(key))
        FatalAppError(m_overlapMessage);
    size_t length = std::strlen(key) + 1;
    auto* copy = static_cast<char*>(std::malloc(length));
    if (!copy)
        FatalAppError("Out of memory.");
    std::memcpy(copy, key, length);
    uint32_t bucket = Hash(key);
    Buckets[bucket] = new Node{copy, value, Buckets[bucket]};
}

template class cmcHashTable<int32_t>;
template class cmcHashTable<void*>;

cmcHash::cmcHash(uint32_t bucketCount) : cmcHashTable<int32_t>(bucketCount, "Overlapped Hash table.") {}

cmcHash2::cmcHash2(uint32_t bucketCount) : cmcHashTable<void*>(bucketCount, "Overlapped Hash2 table.") {}
