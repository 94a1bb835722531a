/**
 * The one place that knows how the desktop host's command channel is reached and what its
 * commands and events are called, so that aligning them with the host is a change to this file.
 */

/** Name of the object the host puts on every page before the client's scripts run. */
export const HOST_MARKER = '__CLOVERHUB_HOST__';

/** Console tag of everything the client writes about its work with the host. */
export const HOST_LOG_TAG = '[DesktopHost]';

/** Commands the page sends to the host. */
export const HostCommand = {
  notificationIsPermissionGranted: 'notification.isPermissionGranted',
  notificationRequestPermission: 'notification.requestPermission',
  notificationShow: 'notification.show',
  shellOpen: 'shell.open',
  windowMinimize: 'window.minimize',
  windowMaximize: 'window.maximize',
  windowUnmaximize: 'window.unmaximize',
  windowIsMaximized: 'window.isMaximized',
  windowHide: 'window.hide',
  windowShow: 'window.show',
  windowUnminimize: 'window.unminimize',
  windowSetFocus: 'window.setFocus',
  windowStartDragging: 'window.startDragging',
  appVersion: 'app.version',
  appSetUnreadCount: 'app.setUnreadCount',
  deepLinkGetCurrent: 'deepLink.getCurrent',
  updaterCheck: 'updater.check',
  updaterDownloadAndInstall: 'updater.downloadAndInstall',
  processRestart: 'process.restart',
} as const;

/** Events the host sends to the page. */
export const HostEvent = {
  deepLinkOpened: 'deepLink.newUrl',
  windowResized: 'window.resized',
  notificationClicked: 'notification.clicked',
  updateProgress: 'updater.progress',
} as const;

/** A command name of the host. */
export type HostCommandName = (typeof HostCommand)[keyof typeof HostCommand];
/** An event name of the host. */
export type HostEventName = (typeof HostEvent)[keyof typeof HostEvent];

/** The presence marker's shape: the command channel itself. */
export interface HostMarker {
  /** Sends a command; the promise settles with the host's answer. */
  invoke(command: string, args?: object): Promise<unknown>;
  /** Subscribes to an event; the returned function unsubscribes. */
  listen(event: string, handler: (payload: unknown) => void): () => void;
}

/** Returns the host's channel, or null outside the desktop host or when the marker is malformed. */
export function findHostChannel(target: object | undefined = globalThis.window): HostMarker | null {
  if (!target || !(HOST_MARKER in target)) return null;
  const marker = (target as Record<string, unknown>)[HOST_MARKER] as Partial<HostMarker> | null | undefined;
  if (typeof marker?.invoke !== 'function' || typeof marker.listen !== 'function') return null;
  return marker as HostMarker;
}
