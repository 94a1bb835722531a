import { DOCUMENT } from '@angular/common';
import { Injectable, inject } from '@angular/core';
import { Router } from '@angular/router';
import { HOST_LOG_TAG as LOG_TAG, HostCommand, HostEvent, HostMarker, findHostChannel } from './host-channel';
import { deepLinkPath } from './deep-link-path';
import {
  HostUpdate,
  UpdateCheckOutcome,
  UpdateInstallOutcome,
  UpdateProgress,
  readHostUpdate,
  readUpdateProgress,
} from './host-update';
import { isAllowedDeepLinkPath } from '../navigation/safe-addresses';

// Addresses handed to the browser come from the service and from community owners; anything
// but a web address (a "javascript:" one above all) would run in the client's own origin.
const WEB_ADDRESS = /^https?:\/\//i;
const MAC_USER_AGENT = /Macintosh|Mac OS X/i;

export type { HostUpdate } from './host-update';

/**
 * The client's single contact with the desktop host. Every operation is safe to call anywhere:
 * outside the host it does nothing or falls back to the browser, and no operation throws.
 */
@Injectable({ providedIn: 'root' })
export class DesktopBridgeService {
  private readonly document = inject(DOCUMENT);

  /** Notification permission was granted in this run. */
  notificationsInitialized = false;
  /** The deep-link listener has been installed, or its installation attempted. */
  deepLinksInitialized = false;
  /** Reserved: the update flow keeps its own state (UpdateAnnouncement). */
  readonly updaterInitialized = false;

  private get window(): (Window & typeof globalThis) | null {
    return this.document.defaultView;
  }

  private get channel(): HostMarker | null {
    return findHostChannel(this.window ?? undefined);
  }

  /** True inside the desktop host. */
  get isDesktopHost(): boolean {
    return this.channel !== null;
  }

  /** True when the user agent names macOS. */
  get isMacOS(): boolean {
    const agent = this.window?.navigator?.userAgent;
    return agent !== undefined && MAC_USER_AGENT.test(agent);
  }

  /** True when the page draws its own window buttons: in the host, except on macOS. */
  get showWindowControls(): boolean {
    return this.isDesktopHost && !this.isMacOS;
  }

  /** Asks for notification permission; false outside the host or on any failure. */
  async requestNotificationPermission(): Promise<boolean> {
    const channel = this.channel;
    if (!channel) return false;
    try {
      const pagePermission = this.window?.Notification?.permission;
      let granted =
        pagePermission !== undefined && pagePermission !== 'default'
          ? pagePermission === 'granted'
          : (await channel.invoke(HostCommand.notificationIsPermissionGranted)) === true;
      if (!granted) granted = (await channel.invoke(HostCommand.notificationRequestPermission)) === 'granted';
      return granted;
    } catch (error) {
      console.error(LOG_TAG, 'Notification permission error:', error);
      return false;
    }
  }

  /** Obtains notification permission once per run; a refusal lets a later call ask again. */
  async initNotifications(): Promise<void> {
    if (!this.isDesktopHost || this.notificationsInitialized) return;
    this.notificationsInitialized = true;
    if (!(await this.requestNotificationPermission())) {
      console.warn(LOG_TAG, 'Notification permission not granted');
      this.notificationsInitialized = false;
    }
  }

  /**
   * Shows a system notification, but only with permission and while the window is not focused.
   * A tag comes back through `onNotificationClicked` when the user clicks the notification.
   */
  async sendNotification(title: string, body: string, tag?: string): Promise<void> {
    const channel = this.channel;
    if (!channel || !this.notificationsInitialized || this.document.hasFocus()) return;
    try {
      await channel.invoke(HostCommand.notificationShow, tag === undefined ? { title, body } : { title, body, tag });
    } catch (error) {
      console.error(LOG_TAG, 'Send notification error:', error);
    }
  }

  /**
   * Starts opening allowed deep links in the router, beginning with the one the host was launched
   * with; installs the listener at most once.
   */
  async initDeepLinks(router: Router): Promise<void> {
    const channel = this.channel;
    if (!channel || this.deepLinksInitialized) return;
    this.deepLinksInitialized = true;
    try {
      channel.listen(HostEvent.deepLinkOpened, (payload) => this.openDeepLinks(router, payload));
      // Asked only once the listener is in place, so a link that arrives in between is not lost.
      // The answer may be that very link again: opening the same path twice is harmless.
      this.openDeepLinks(router, await channel.invoke(HostCommand.deepLinkGetCurrent));
    } catch (error) {
      console.error(LOG_TAG, 'Deep links init error:', error);
    }
  }

  /** Asks the host's updater for a newer release; outside the host there is none. */
  async findUpdate(): Promise<UpdateCheckOutcome> {
    const channel = this.channel;
    if (!channel) return { kind: 'none' };
    try {
      const update = readHostUpdate(await channel.invoke(HostCommand.updaterCheck));
      return update ? { kind: 'available', update } : { kind: 'none' };
    } catch (error) {
      return { kind: 'failed', error };
    }
  }

  /**
   * Has the host download, verify and install the release its last check found, then restart
   * into it. The download's progress goes to onProgress while it lasts.
   */
  async installUpdate(onProgress?: (progress: UpdateProgress) => void): Promise<UpdateInstallOutcome> {
    const channel = this.channel;
    if (!channel) return { kind: 'failed', error: new Error('not inside the desktop host') };
    let stopListening = (): void => undefined;
    try {
      if (onProgress) {
        stopListening = channel.listen(HostEvent.updateProgress, (payload) => {
          const progress = readUpdateProgress(payload);
          if (progress) onProgress(progress);
        });
      }
      await channel.invoke(HostCommand.updaterDownloadAndInstall);
      await channel.invoke(HostCommand.processRestart);
      return { kind: 'restarting' };
    } catch (error) {
      return { kind: 'failed', error };
    } finally {
      stopListening();
    }
  }

  /** Asks the host for an update; nothing outside the host, when none, or on failure. */
  async checkForUpdates(): Promise<HostUpdate | null> {
    const outcome = await this.findUpdate();
    if (outcome.kind === 'failed') console.error(LOG_TAG, 'Update check error:', outcome.error);
    return outcome.kind === 'available' ? outcome.update : null;
  }

  /** Checks, and installs a found update and restarts the host. */
  async downloadAndInstallUpdate(): Promise<void> {
    const found = await this.findUpdate();
    const outcome = found.kind === 'available' ? await this.installUpdate() : found;
    if (outcome.kind === 'failed') console.error(LOG_TAG, 'Update install error:', outcome.error);
  }

  /** Brings the window to the front. */
  async showWindow(): Promise<void> {
    await this.windowCommand(HostCommand.windowShow);
    await this.windowCommand(HostCommand.windowUnminimize);
    await this.windowCommand(HostCommand.windowSetFocus);
  }

  /** Warms the connection and the cross-origin preflight before the first real request. */
  prewarmApiConnection(): void {
    if (!this.isDesktopHost) return;
    void import('../settings/settings')
      .then(({ settings }) => {
        const origin = settings.apiUrl.replace(/\/api\/?$/, '');
        console.log(LOG_TAG, 'Pre-warming API connection + CORS preflight');
        return fetch(`${origin}/health`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: '{}',
        });
      })
      .catch(() => undefined);
  }

  /** Opens an address with the system's default handler; nothing outside the host. */
  async openExternal(address: string): Promise<void> {
    const channel = this.channel;
    if (!channel) return;
    try {
      await channel.invoke(HostCommand.shellOpen, { url: address });
    } catch (error) {
      console.error(LOG_TAG, 'Open external error:', error);
    }
  }

  /** Leaves for an outside address: the system browser in the host, this page elsewhere. */
  navigateToUrl(address: string): void {
    if (this.isDesktopHost) void this.openExternal(address);
    else if (this.isWebAddress(address)) this.window?.location.assign(address);
  }

  /** Opens an outside address beside the client: the system browser in the host, a new tab elsewhere. */
  openUrl(address: string): void {
    if (this.isDesktopHost) void this.openExternal(address);
    else if (this.isWebAddress(address)) this.window?.open(address, '_blank', 'noopener');
  }

  /** The host's version string, or null outside the host. */
  async appVersion(): Promise<string | null> {
    const version = await this.windowCommand(HostCommand.appVersion);
    return typeof version === 'string' ? version : null;
  }

  /** Sends one window or application command; the answer, or null outside the host or on failure. */
  async windowCommand(command: (typeof HostCommand)[keyof typeof HostCommand]): Promise<unknown> {
    const channel = this.channel;
    if (!channel) return null;
    try {
      return await channel.invoke(command);
    } catch (error) {
      console.error(LOG_TAG, `${command} failed:`, error);
      return null;
    }
  }

  /** Listens to clicks on the system notifications shown with a tag; the returned function stops listening. */
  onNotificationClicked(handler: (tag: string) => void): () => void {
    const channel = this.channel;
    if (!channel) return () => undefined;
    try {
      return channel.listen(HostEvent.notificationClicked, (payload) => {
        const tag = (payload as { tag?: unknown } | null)?.tag;
        if (typeof tag === 'string') handler(tag);
      });
    } catch (error) {
      console.error(LOG_TAG, 'Notification click listener error:', error);
      return () => undefined;
    }
  }

  /** Tells the host how many things are unread, for the window title and the tray item. */
  async setUnreadCount(count: number): Promise<void> {
    const channel = this.channel;
    if (!channel) return;
    try {
      await channel.invoke(HostCommand.appSetUnreadCount, { count: Math.max(0, Math.floor(count)) });
    } catch (error) {
      console.error(LOG_TAG, 'Unread count error:', error);
    }
  }

  /** Listens to the window's resizes; the returned function stops listening. */
  onWindowResized(handler: () => void): () => void {
    const channel = this.channel;
    if (!channel) return () => undefined;
    try {
      return channel.listen(HostEvent.windowResized, () => handler());
    } catch (error) {
      console.error(LOG_TAG, 'Window resize listener error:', error);
      return () => undefined;
    }
  }

  private isWebAddress(address: string): boolean {
    if (WEB_ADDRESS.test(address)) return true;
    console.warn(LOG_TAG, 'Refused to open a non-web address');
    return false;
  }

  private openDeepLinks(router: Router, payload: unknown): void {
    const urls = Array.isArray(payload) ? payload : [payload];
    for (const url of urls) {
      if (typeof url !== 'string') continue;
      const path = deepLinkPath(url);
      if (!path || path === '/') continue;
      // Reset, verification and unsubscribe links carry one-time tokens in the query.
      const shown = path.split('?', 1)[0];
      if (isAllowedDeepLinkPath(path)) {
        console.log(LOG_TAG, 'Deep link navigating to:', shown);
        void router.navigateByUrl(path).catch((error: unknown) => console.error(LOG_TAG, 'Deep link error:', error));
      } else {
        console.warn(LOG_TAG, 'Deep link blocked - path not allowed:', shown);
      }
    }
  }
}
