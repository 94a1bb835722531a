import { ChangeDetectionStrategy, Component, ViewEncapsulation, booleanAttribute, inject, input } from '@angular/core';
import { RouterLink } from '@angular/router';
import { DesktopBridgeService } from '../desktop-bridge/desktop-bridge-service';
import { MainLandmark } from '../controls/main-landmark';

/**
 * The two-column frame of the sign-in pages: a decorative panel with a headline and the card
 * with the logo, title, subtitle and the page's form.
 */
@Component({
  selector: 'app-auth-layout',
  imports: [RouterLink, MainLandmark],
  templateUrl: './auth-layout.html',
  styleUrl: './auth-layout.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  // The pages' forms are projected; their fields share this frame's look.
  encapsulation: ViewEncapsulation.None,
})
export class AuthLayout {
  /** Headline text before the highlighted words. */
  readonly headline = input('');
  /** Highlighted words of the headline. */
  readonly highlight = input('');
  /** Headline text after the highlighted words. */
  readonly headlineEnd = input('');
  /** Line of text under the headline. */
  readonly panelText = input('');
  /** Title of the card. */
  readonly cardTitle = input('');
  /** Subtitle of the card. */
  readonly cardSubtitle = input('');
  /** Whether the card ends with the privacy and terms links, as it does where an account is opened. */
  readonly withLegalLinks = input(false, { transform: booleanAttribute });

  protected readonly showBackLink = !inject(DesktopBridgeService).isDesktopHost;
}
