import { ChangeDetectionStrategy, Component } from '@angular/core';
import { RouterLink } from '@angular/router';
import { Button } from '../controls/button/button';
import { MainLandmark } from '../controls/main-landmark';

@Component({
  selector: 'app-home',
  imports: [RouterLink, Button, MainLandmark],
  templateUrl: './home-page.html',
  styleUrl: './home-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'home' },
})
export class HomePage {}
