#pragma once

#include <algorithm>
#include <cassert>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// Owning list of objects: the list frees what it holds. Indices are checked: a wrong index throws
// std::out_of_range instead of reading past the list.
template <typename T>
class TObjectList
{
public:
    TObjectList() = default;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    TObjectList(TObjectList&&) noexcept = default;
    TObjectList& operator=(TObjectList&&) noexcept = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }

    T* Items(int i) const { return FItems.at(CheckIndex(i)).get(); }
    T* operator[](int i) const { return Items(i); }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }

    // Takes ownership; returns the index of the new item.
    int Add(std::unique_ptr<T> item)
    {
        FItems.push_back(std::move(item));
        return Count() - 1;
    }
    int Add(T* item) { return Add(std::unique_ptr<T>(item)); }

    void Insert(int i, std::unique_ptr<T> item)
    {
        if (i < 0 || i > Count())
            throw std::out_of_range("TObjectList::Insert");
        FItems.insert(FItems.begin() + i, std::move(item));
    }

    // Frees the item.
    void Delete(int i) { FItems.erase(FItems.begin() + CheckIndex(i)); }

    // Frees the item when it is in the list; returns its former index or -1.
    int Remove(const T* item)
    {
        const int i = IndexOf(item);
        if (i >= 0)
            Delete(i);
        return i;
    }

    // Takes the item out of the list without freeing it.
    std::unique_ptr<T> Extract(const T* item)
    {
        const int i = IndexOf(item);
        if (i < 0)
            return nullptr;
        return ExtractAt(i);
    }
    std::unique_ptr<T> ExtractAt(int i)
    {
        std::unique_ptr<T> p = std::move(FItems.at(CheckIndex(i)));
        FItems.erase(FItems.begin() + i);
        return p;
    }

    int IndexOf(const T* item) const
    {
        for (int i = 0; i < Count(); ++i)
            if (FItems[static_cast<size_t>(i)].get() == item)
                return i;
        return -1;
    }

    // Searched from the end, where an item being read or copied has just been appended.
    bool Contains(const T* item) const
    {
        for (auto i = FItems.rbegin(); i != FItems.rend(); ++i)
            if (i->get() == item)
                return true;
        return false;
    }

    void Move(int from, int to)
    {
        CheckIndex(from);
        CheckIndex(to);
        std::unique_ptr<T> p = std::move(FItems[static_cast<size_t>(from)]);
        FItems.erase(FItems.begin() + from);
        FItems.insert(FItems.begin() + to, std::move(p));
    }

    void Exchange(int a, int b) { std::swap(FItems.at(CheckIndex(a)), FItems.at(CheckIndex(b))); }

    // Stable sort with a "less than" predicate on the objects.
    template <typename Less>
    void Sort(Less less)
    {
        std::stable_sort(FItems.begin(), FItems.end(),
                         [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return less(*a, *b); });
    }

    void Clear() { FItems.clear(); }

    // Range-for over raw pointers.
    class const_iterator
    {
    public:
        using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit const_iterator(Inner it) : FIt(it) {}
        T* operator*() const { return FIt->get(); }
        const_iterator& operator++()
        {
            ++FIt;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return FIt != o.FIt; }
        bool operator==(const const_iterator& o) const { return FIt == o.FIt; }

    private:
        Inner FIt;
    };
    const_iterator begin() const { return const_iterator(FItems.cbegin()); }
    const_iterator end() const { return const_iterator(FItems.cend()); }

private:
    size_t CheckIndex(int i) const
    {
        if (i < 0 || i >= Count())
            throw std::out_of_range("TObjectList index out of range");
        return static_cast<size_t>(i);
    }

    std::vector<std::unique_ptr<T>> FItems;
};
