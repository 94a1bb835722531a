/** Prefix of the caches the web site's service worker fills. */
export const SERVICE_WORKER_CACHE_PREFIX = 'ngsw:';

/**
 * Removes what an earlier web build's service worker left behind. Inside the desktop host or
 * the mobile shell no worker belongs at all; in a browser a waiting worker is activated and
 * its stale caches are dropped. Never fails.
 */
export async function cleanUpServiceWorkers(navigator: Navigator | undefined, embedded: boolean): Promise<void> {
  try {
    const workers = navigator?.serviceWorker;
    if (!workers) return;
    if (embedded) {
      for (const registration of await workers.getRegistrations()) {
        await registration.unregister();
        console.log('[App] Unregistered stale service worker');
      }
      return;
    }
    const registration = await workers.ready;
    registration.waiting?.postMessage({ type: 'SKIP_WAITING' });
    await registration.update();
    if (typeof caches === 'undefined') return;
    for (const name of await caches.keys()) {
      if (!name.startsWith(SERVICE_WORKER_CACHE_PREFIX)) continue;
      await caches.delete(name);
      console.log('[App] Cleared stale SW cache:', name);
    }
  } catch {
    // A browser without a working service-worker store has nothing to clean.
  }
}
