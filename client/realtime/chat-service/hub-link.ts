import { InjectionToken } from '@angular/core';
import { HubConnection, HubConnectionBuilder, ILogger, LogLevel } from '@microsoft/signalr';

/** The part of a hub connection that `ChatService` uses. */
export type HubLink = Pick<
  HubConnection,
  'on' | 'onreconnecting' | 'onreconnected' | 'onclose' | 'start' | 'stop' | 'invoke'
>;

/** What a new hub connection is built from. */
export interface HubLinkSettings {
  /** The hub address. */
  readonly url: string;
  /** Gives the access token to present; asked anew at every negotiation. */
  readonly accessTokenFactory: () => string;
  /** Receives the protocol client's own log lines. */
  readonly logger: ILogger;
}

/** Builds a hub connection; replaced only where no real hub may be reached. */
export type HubLinkFactory = (settings: HubLinkSettings) => HubLink;

/** One delay per automatic retry after a drop, in milliseconds: about 213 s in all. */
export const AUTOMATIC_RECONNECT_DELAYS: readonly number[] = [
  0, 1000, 2000, 5000, 10000, 15000, 30000, 30000, 60000, 60000,
];

/** Builds a connection on the SignalR client with the product's settings. */
export function buildHubLink(settings: HubLinkSettings): HubLink {
  // Transports are not restricted and the JSON protocol is the builder's default, so the
  // negotiation picks the best transport the hub and the web view share.
  return new HubConnectionBuilder()
    .withUrl(settings.url, { accessTokenFactory: settings.accessTokenFactory })
    .withAutomaticReconnect([...AUTOMATIC_RECONNECT_DELAYS])
    .configureLogging(settings.logger)
    .build();
}

/** The hub connection factory of the run. */
export const HUB_LINK_FACTORY = new InjectionToken<HubLinkFactory>('HubLinkFactory', {
  providedIn: 'root',
  factory: () => buildHubLink,
});

const TRANSPORT_LINE = /^Selecting transport '(\w+)'/;

/**
 * Writes the protocol client's lines of level information and above to the console under the
 * "[SignalR]" tag, and notes which transport the negotiation chose: the client names it only
 * in its debug line, which is not shown.
 */
export class HubLogger implements ILogger {
  /** The transport of the last transport attempt, once one was made. */
  transport: string | null = null;

  log(level: LogLevel, message: string): void {
    const transport = TRANSPORT_LINE.exec(message);
    if (transport) this.transport = transport[1] ?? null;
    if (level < LogLevel.Information || level === LogLevel.None) return;
    if (level >= LogLevel.Error) console.error('[SignalR]', message);
    else if (level === LogLevel.Warning) console.warn('[SignalR]', message);
    else console.info('[SignalR]', message);
  }
}
