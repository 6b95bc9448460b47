#pragma once

#include "Classes/NativeBridge/Payment/Manager.h"

namespace TQPayment {

// Reads a product catalogue ("PaymentConfig.json" among the resources) into a new manager.
// A missing or unreadable file leaves the catalogue empty, with a log line naming the file.
class Loader {
public:
    explicit Loader(const char* path);
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // The manager filled from the file; the caller takes it over.
    Manager* getManager() const { return m_manager; }

    // The store's manager for the whole process, set by TQIAPManager.
    static Manager* globalManager;

private:
    void load(const char* path);

    Manager* m_manager;
};

} // namespace TQPayment
