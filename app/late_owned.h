// An owning pointer to an object whose class need not be complete where the owner is declared
// or destroyed (the frame's MIDI and Time Line objects, made on first use by later code): the
// deleter is fixed where the object is handed over.
#pragma once

namespace ko {

template <class T>
class LateOwned {
public:
    LateOwned() = default;
    ~LateOwned() { Delete(); }
    LateOwned(const LateOwned&) = delete;
    LateOwned& operator=(const LateOwned&) = delete;

    // Takes the object over (deleting the one held before).
    template <class U>
    void Reset(U* object) {
        Delete();
        m_p = object;
        m_delete = [](T* p) { delete static_cast<U*>(p); };
    }
    // Deletes the object now; nothing when there is none.
    void Delete() {
        T* p = m_p;
        m_p = nullptr;
        if (p) m_delete(p);
    }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
    void (*m_delete)(T*) = nullptr;
};

}  // namespace ko
